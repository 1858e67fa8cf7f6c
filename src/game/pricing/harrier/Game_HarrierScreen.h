#pragma once

#include "bindings/Game_HarrierScreenBinding.h"
#include "game/pricing/harrier/HarrierRules.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/Timeline.h"

#include <optional>

enum class HarrierPhase {
    // The opening
    k_HarrierPhaseIntroDone,
    k_HarrierPhaseLetsPlay,
    // Each small item
    k_HarrierPhaseShowProduct,
    k_HarrierPhaseAskPrice,
    k_HarrierPhaseRightPrice,
    k_HarrierPhaseWrongPrice,
    k_HarrierPhaseViewKeys,
    k_HarrierPhaseKeyPrompt,
    k_HarrierPhasePickKey,
    k_HarrierPhaseViewPrices,
    k_HarrierPhaseNextProduct,
    k_HarrierPhaseNoKey,
    // The locks
    k_HarrierPhaseWait,
    k_HarrierPhaseToLocks,
    k_HarrierPhasePresentPrize,
    k_HarrierPhaseShowPrize,
    k_HarrierPhasePresentBigPrize,
    k_HarrierPhasePrizesShown,
    k_HarrierPhaseNextLock,
    k_HarrierPhaseTryLock,
    k_HarrierPhaseHarrierCheck,
    k_HarrierPhaseKeyDone,
    k_HarrierPhaseDudKey,
    k_HarrierPhaseOnlyDud,
    k_HarrierPhaseEnd,
};

/// Five keys hang on a rack, and three prizes wait behind three locks, the biggest of them cash. Each of two small
/// items shows three digits; the contestant says whether its price is the left pair or the right pair, and each right
/// answer pays the item and earns a key. The keys are then carried to the locks and turned, from the smallest prize up:
/// one key fits each lock, the harrier key fits all three, and the dud none.
class Game_HarrierScreen final : public PhasedGame<Game_HarrierScreenBinding, HarrierPhase> {
public:
    Game_HarrierScreen();

    void onPointerMove(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;
    void resetInputState() override;

private:
    friend class HarrierPlayer;
    friend class HarrierPlayTest;
    using enum HarrierPhase;

    void startGame() override;
    void runPhase(HarrierPhase phase) override;

    // Setting up
    void fetchProducts();
    void fetchPrizes();
    void shuffleKeys();
    void setupPlay();
    void makePriceButtons();
    void makeKeyButtons();
    void makeLockGlows();
    void logPrices() const;

    // The prices
    void showSmallProduct();
    void setUpPriceButtons(std::size_t item);
    void addKeyHint();
    void askPrice();
    void onPriceChosen(bool right);
    void revealPrice();
    void onRevealDone();

    // The keys
    bool isKeyTaken(std::size_t key) const;
    void setKeysClickable(bool on);
    void onKeyClicked(std::size_t key);
    void takeKey(std::size_t key);
    void onKeyFadeDone();
    void afterRound();

    // The locks
    void goToLocks();
    void presentPrize();
    void presentBigPrize();
    void prizesShown();
    void tryLock();
    void showPrizeInPlay();
    void onLockClicked(int index) override;
    void tryKeyInLock();
    void onKeyTurnAnimDone();
    void onKeyTurned();
    void showKeyVerdict(bool fits);
    void winPrizeOf(int lock);
    void winAllThree();
    void keyDone();
    void dudKey();
    void endPlay();
    void stopAnimations();
    FPoint keyPositionFor(FPoint pointer) const;

    int cashAmount() const { return static_cast<int>(m_prizes[k_harrierBigLock]->price); }
    std::size_t cashIndex() const;

    // The play
    ProductList m_products;
    ProductList m_prizes;
    std::array<KeyRole, k_harrierKeys> m_keyRoles{};
    std::array<HarrierPrice, k_harrierItems> m_prices{};
    std::vector<KeyRole> m_takenKeyRoles;
    std::optional<HarrierVault> m_vault;
    std::size_t m_round = 0;
    int m_lock = 0;
    int m_winnings = 0;
    std::size_t m_revealRound = 0;
    bool m_choosingPrice = false;
    bool m_keysClickable = false;
    bool m_dragging = false;
    bool m_turning = false;
    FPoint m_pointerPos{};

    // The set
    std::array<FHandle<ProductWidget>, k_harrierItems> m_smallProductWidgets;
    std::array<FHandle<ProductWidget>, k_harrierLocks - 1> m_prizeWidgets;
    std::array<FHandle<BlinkingButton>, 2> m_priceButtons;
    /// The five keys, and a glow round the whole rack that blinks while a key may be taken.
    std::array<FHandle<BlinkingButton>, k_harrierKeys + 1> m_keyButtons;
    std::array<FHandle<BlinkingButton>, k_harrierLocks> m_lockGlows;
    std::array<FHandle<FImage>, 2> m_keyIcons;
    std::array<FRect, k_harrierKeys> m_keyHomes{};
    std::array<FPoint, k_harrierLocks> m_wonPanelHomes{};
    std::array<FPoint, k_harrierItems> m_leftDigitHomes{};
    std::array<FPoint, k_harrierItems> m_rightDigitHomes{};

    FHandle<Timeline> m_revealTimer = makeEffect<Timeline>(*this);
    FHandle<FRectEffect> m_keyResize = makeEffect<FRectEffect>();
    FHandle<FFadeEffect> m_keyFade = makeEffect<FFadeEffect>();
    FHandle<FFrameAnimation> m_keyTurnAnim = makeEffect<FFrameAnimation>();
    FHandle<FRotateEffect> m_keyRotate = makeEffect<FRotateEffect>();
};
