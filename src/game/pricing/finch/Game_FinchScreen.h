#pragma once

#include "bindings/Game_FinchScreenBinding.h"
#include "game/pricing/finch/FinchRules.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/Timeline.h"

enum class FinchPhase {
    k_rules,
    k_firstView,
    // Each item is shown
    k_productLine,
    k_lampOn,
    k_lampOff,
    k_tagOut,
    k_showItem,
    k_tagBack,
    k_nextItem,
    k_allShown,
    k_pricingIntro,
    // Each item is priced
    k_ask,
    k_nextChoice,
    k_toReveal,
    // Each price is revealed
    k_revealLine,
    k_dropTag,
    k_right,
    k_wrong,
    k_offer,
    k_lost,
    k_topView,
    k_top,
};

/// Four small items and five prices, one of them a decoy. The player puts a price on each item; then they are
/// revealed in order. Each right price pays the item's dollars and climbs the cash ladder, 2000 to 16000; after each
/// of the first three the player may stop with the ladder's amount, and a wrong price loses it.
class Game_FinchScreen final : public PhasedGame<Game_FinchScreenBinding, FinchPhase> {
public:
    Game_FinchScreen();

private:
    friend class FinchPlayer;
    friend class FinchPlayTest;
    using enum FinchPhase;

    void startGame() override;
    void runPhase(FinchPhase phase) override;
    void resetInputState() override;
    void onPriceButtonsClicked(int index) override { choosePrice(static_cast<std::size_t>(index)); }
    void onStopClicked(FButton&) override;
    void onContinueClicked(FButton&) override;

    /// What the ladder says for a number of right prices, which the lines quote.
    const FText& ladderText(std::size_t rightPrices) const { return m_ladderLabels[rightPrices - 1]->getText(); }

    void explainRules();
    /// The run of steps that shows the current item, or that brings its tag out to be priced.
    void queuePresentation();
    void queuePricing();
    void nextItem();
    void introducePricing();
    void askForPrice();
    void choosePrice(std::size_t button);
    void setPriceButtonsActive(bool active);
    void revealLine();
    void dropTag();
    void payRightPrice();
    void missPrice();
    void offerToStop();
    void stop();
    void toggleLadderBlink();
    void setLadderVisible(bool visible);
    void showLadderStep(std::size_t step, bool visible);

    ProductList m_items;
    std::array<FHandle<ProductWidget>, k_finchProducts> m_itemWidgets;
    FinchDeal m_deal;
    std::array<FHandle<BlinkingButton>, k_finchButtons> m_priceGlows;
    std::array<bool, k_finchButtons> m_used{};
    /// The price put on each item.
    std::array<int, k_finchProducts> m_answers{};
    std::array<FPoint, k_finchProducts> m_tagHomes{};
    std::array<FPoint, k_finchProducts> m_guessHomes{};
    /// The item being shown, priced or revealed.
    std::size_t m_level = 0;
    std::vector<SpokenLine> m_askLines;
    std::size_t m_lineAlternator = 0;
    bool m_choosing = false;
    bool m_offering = false;
    bool m_ladderLit = false;
    /// The colour of a won rung's amount.
    FColor m_wonRungColor;
    FHandle<Timeline> m_blink = makeEffect<Timeline>(*this);
};
