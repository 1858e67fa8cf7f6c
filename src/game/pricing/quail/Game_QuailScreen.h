#pragma once

#include "bindings/Game_QuailScreenBinding.h"
#include "game/pricing/quail/QuailRules.h"

class BlinkingButton;

enum class QuailPhase { k_toProduct, k_toDials, k_spin, k_judge, k_finish };

/// A safe with a lock of three dials, and a product whose price of three different digits is the combination. Each
/// dial carries the same three digits; the contestant turns them to the price and tries the handle. If the safe
/// opens, the prize and the product are won.
///
/// The camera has three views: the safe, the product, and the dials.
class Game_QuailScreen final : public PhasedGame<Game_QuailScreenBinding, QuailPhase> {
public:
    Game_QuailScreen();

private:
    friend class QuailPlayer;
    friend class QuailPlayTest;
    friend class QuailHintsTest;
    using enum QuailPhase;

    void startGame() override;
    void runPhase(QuailPhase phase) override;
    void onPointerUp(const FPointerEvent& event) override;
    void onCheckClicked(FButton&) override;

    QuailLock fetchCombination();
    void pickPrize();
    /// The product whose price, of three different digits, opens the safe.
    ProductRef pickCombinationProduct();
    void layoutDials();
    void makeLights();
    void onCombinationShown();
    void offerDials();
    void turnDial(std::size_t dial);
    void spinWheels();
    void judge();
    void finish();

    ProductRef m_combinationProduct;
    QuailLock m_lock = fetchCombination();
    FHandle<ProductWidget> m_productWidget;
    std::array<FHandle<FRotateEffect>, QuailLock::k_dials> m_dialRotations;
    std::array<bool, QuailLock::k_dials> m_turning{};
    std::array<FHandle<BlinkingButton>, QuailLock::k_dials> m_dialButtons;
    std::array<FHandle<FRotateEffect>, 2> m_wheelRotations;
    FHandle<FFrameAnimation> m_chaseLights = makeEffect<FFrameAnimation>();
    FHandle<FFrameAnimation> m_winLampLight = makeEffect<FFrameAnimation>();
    FHandle<FFrameAnimation> m_lossLampLight = makeEffect<FFrameAnimation>();
    /// While the contestant may turn the dials and try the handle.
    bool m_inputEnabled = false;
    bool m_won = false;
};
