#pragma once

#include "bindings/PrizeRevealGameScreenBinding.h"

class PrizeReveal;

/// A pricing game that opens by presenting its prize, `m_prizeProduct`, behind the doors.
class PrizeRevealGameScreen : public PrizeRevealGameScreenBinding {
public:
    void onPrime() override;

protected:
    PrizeRevealGameScreen();

    /// Brings the closed doors up with that product behind them, for a game that reveals one later on.
    void primePrizeReveal(ProductRef product);

    struct ProductReveal {
        /// Otherwise the doors wait for the host's announcement.
        bool openNow = true;
        /// The doors come back closed, with nothing behind them, first.
        bool reset = false;
        /// The product is behind the doors already, from `primePrizeReveal`.
        bool skipSettingProduct = false;
    };
    /// Presents a product behind the doors; play begins a second after its presentation.
    void revealProduct(ProductRef product, const ProductReveal& how);

    /// A game that starts without the doors clears this in its constructor.
    bool m_showPrizeIntro = true;
    FHandle<PrizeReveal> m_prizeReveal;

private:
    void runIntro() override;
    void announcePrize();
    void openDoors();
    void onPrizeRevealDone();

    FHandle<Timeline> m_introSteps;
};
