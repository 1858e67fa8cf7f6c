#pragma once

#include "bindings/Game_EgretScreenBinding.h"
#include "game/pricing/egret/EgretPutting.h"
#include "game/pricing/egret/EgretRules.h"
#include "game/screen/ProductBrowser.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/ImageButton.h"

#include <optional>

enum class EgretPhase {
    k_rules,
    // For each product
    k_approach,
    k_opening,
    k_bringOn,
    k_present,
    k_nextProduct,
    // The order
    k_ordering,
    k_placeLast,
    k_reveal,
    // For each slot
    k_revealSlot,
    k_slotLine,
    k_showPrice,
    k_judge,
    k_endReveal,
    k_putt,
};

/// Four products put in order of price, each one in order paying its price; then a putt for the grand prize.
class Game_EgretScreen final : public PhasedGame<Game_EgretScreenBinding, EgretPhase> {
public:
    Game_EgretScreen();

private:
    friend class EgretPlayer;
    friend class EgretPlayTest;
    friend class EgretPutting;
    using enum EgretPhase;

    void startGame() override;
    void runPhase(EgretPhase phase) override;
    void onUpdate(int elapsedMs) override;
    void onPointerDown(const FPointerEvent& event) override;
    void onPickClicked(FButton&) override;

    void explainRules();
    void bringOnProduct();
    void nextProduct();
    void startOrdering();
    void followBrowser();
    void placeInSlot(std::size_t product);
    void moveToLastProduct(std::size_t product);
    void placeLastProduct();
    void startReveal();
    void nextReveal();
    void showPrice();
    void judgePrice();
    void endReveal();
    void setupPutting();

    /// The card of a product, at rest in its rack or lifted to be seen.
    void liftCard(std::size_t product, bool lifted, Step next = nothing);
    const Product& productInSlot(std::size_t slot) const { return *m_productsOnCards[m_order[slot]]; }

    /// When the putt's last line has been said.
    void fileResult();
    /// The grand prize is won with the first or the second putt, or lost.
    void fileOutcome(std::optional<int> holedWithPutt);

    int m_grandPrize;
    /// Where every card rests in the rack.
    int m_cardTop = 0;
    FPoint m_markerHome;
    ProductList m_productsOnCards;
    std::array<FHandle<ProductWidget>, k_egretProducts> m_productWidgets;
    std::array<FHandle<ImageButton>, 2> m_arrows;
    std::array<FHandle<BlinkingButton>, 2> m_arrowGlows;
    std::optional<ProductBrowser> m_browser;
    /// The product being presented, and later the one placed last.
    std::size_t m_current = 0;
    /// The product in each slot, and how many slots are filled.
    std::array<std::size_t, k_egretProducts> m_order{};
    std::size_t m_picks = 0;
    std::optional<EgretOrder> m_outcome;
    std::size_t m_revealed = 0;
    /// Slots paid so far: at the end, the putt's level.
    int m_level = 0;

    EgretPutting m_putting{*this};
};
