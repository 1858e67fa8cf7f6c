#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"
#include "game/model/products/Product.h"

class Bank073Binding;
class BulbChase;
class DialogueBox;
class ProductWidget;
class Timeline;

/// A stage of its own over the whole screen, where prizes wait behind three pairs of sliding doors in an arch of
/// bulbs. The doors open, each prize is presented, the doors close and the owner is told.
///
///     m_reveal = makeChild<PrizeReveal>(*this);
///     m_products = m_reveal->loadProducts(sixPrizes);
///     m_reveal->revealLoadedPrize(0, queued(&MyScreen::askForBid), {.skippable = true});
///
/// It does not change the order of the screen's children, but keeps the dialogue box in front of itself.
class PrizeReveal final : public FWidgetContainer {
public:
    static constexpr std::size_t k_packageSize = 3;

    struct Options {
        /// Otherwise the owner calls `openDoor`.
        bool openNow = true;
        bool hideOnExit = true;
        bool skippable = false;
    };

    /// Takes its parts out of the bank's screen, so a screen can have only one. It starts hidden.
    explicit PrizeReveal(const Bank073Binding& screen);

    /// Shows the closed doors, in front of everything, with nothing behind them.
    void reset();
    /// These put one prize, or packages of three, behind the doors. The widgets belong in the screen's `m_products`.
    FHandle<ProductWidget> setProduct(ProductRef product);
    std::vector<FHandle<ProductWidget>> loadProducts(const ProductList& products);

    /// `done` runs once, on the application thread.
    void revealPrize(FCallback done, const Options& options);
    void revealLoadedPrize(std::size_t package, FCallback done, const Options& options);
    void openDoor();

    bool isActive() const { return m_active; }
    const FButton& skipButton() const { return *m_skipButton; }

private:
    static constexpr int k_doorPairs = 3;

    struct Door {
        FHandle<FImage> panel;
        FHandle<FMoveEffect> move;
        FPoint home;
        int pair;
        int direction; ///< Of opening.
    };

    void buildArch(const Bank073Binding& screen);
    FHandle<ProductWidget> addProduct(ProductRef product, const FWidget& slot);
    void clearProducts();
    void begin(std::size_t first, std::size_t count, FCallback done, const Options& options);
    void moveDoors(int step, int ms);
    void continueOpening();
    void presentation();
    void closeDoor();
    void onSkip();
    void exit();

    const Bank073Binding& m_screen;
    FHandle<DialogueBox> m_dialogueBox;
    FHandle<FWidgetContainer> m_stage;
    FHandle<FButton> m_skipButton;
    FHandle<BulbChase> m_arch;
    std::vector<Door> m_doors;
    FHandle<FZoomEffect> m_zoom = makeEffect<FZoomEffect>();
    FHandle<FScrollEffect> m_scroll;
    FHandle<Timeline> m_steps;

    std::vector<FHandle<ProductWidget>> m_productWidgets;
    /// Those of this reveal that have not been presented yet.
    std::size_t m_nextProduct = 0;
    std::size_t m_endProduct = 0;
    /// From 0, closed, to 3, open.
    int m_doorStep = 0;
    bool m_active = false;
    bool m_hideOnExit = true;
    FCallback m_onDone;
};
