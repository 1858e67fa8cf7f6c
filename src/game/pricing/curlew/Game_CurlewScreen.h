#pragma once

#include "bindings/Game_CurlewScreenBinding.h"
#include "game/pricing/curlew/CurlewRules.h"
#include "game/screen/ProductBrowser.h"

#include <optional>

class ImageButton;
class Timeline;

enum class CurlewPhase {
    k_introLine,
    k_scrollToProduct,
    k_showProduct,
    k_nextProduct,
    k_choosePrompt,
    k_choose,
    k_showPrice,
    k_movePrice,
    k_addToTotal,
    k_judge,
    k_sayTotal,
    k_showSubtotal,
    k_gameOver,
};

/// Five groceries on a shelf, bought one at a time, one to nine of each. A total from $20.00 to $21.00 wins $5,000
/// and the total's dollars; over $21.00 loses at once.
///
/// The lines that tell the total and the verdict step the queue when they end, and so does a timer of five seconds
/// that each of those phases starts: the first of the two runs the queued phase, the later the one after it, if any.
class Game_CurlewScreen final : public PhasedGame<Game_CurlewScreenBinding, CurlewPhase> {
public:
    Game_CurlewScreen();

private:
    friend class CurlewPlayer;
    friend class CurlewPlayTest;
    using enum CurlewPhase;

    void startGame() override;
    void runPhase(CurlewPhase phase) override;
    void followBrowser();
    void onSelectClicked(FButton&) override;
    void onQuantityClicked(int index) override;

    CurlewBasket stockShelf();
    void makeArrows();
    void nextProduct();
    void choosePrompt();
    /// Nothing when all five are bought.
    void viewFirstFreeProduct();
    void openShelf();
    void showQuantityButtons(bool shown);
    void showPrice();
    void movePrice();
    void addToTotal();
    void showSubtotal();
    void sayTotal();
    void judge();
    void showLoss();
    void fileResult();
    /// Arms the timer that steps the queue along with the line.
    void startPhaseTimer();
    void showTotal(int cents);

    std::array<FHandle<ProductWidget>, k_curlewProducts> m_productWidgets;
    CurlewBasket m_basket = stockShelf();
    FHandle<ImageButton> m_previousArrow;
    FHandle<ImageButton> m_nextArrow;
    std::optional<ProductBrowser> m_browser;
    FHandle<Timeline> m_phaseTimer;
    /// The product being presented, or bought.
    std::size_t m_current = 0;
    int m_quantity = 0;
    CurlewVerdict m_verdict = CurlewVerdict::k_goOn;
    bool m_won = false;
};
