#pragma once

#include "bindings/Game_OrioleScreenBinding.h"
#include "game/pricing/oriole/OrioleRules.h"
#include "game/screen/PlayClock.h"

class BlinkingButton;
class ImageButton;

/// The numbers are the game's own phase ids; the camera's moves between them are steps of their own.
enum class OriolePhase {
    k_ORPhaseGreeting = 0,
    k_ORPhaseWait = 3,
    k_ORPhasePresentProduct = 4,
    k_ORPhaseLine1 = 5,
    k_ORPhaseLine2 = 6,
    k_ORPhaseLine3 = 7,
    k_ORPhaseOverview = 8,
    k_ORPhaseStartClock = 9,
    k_ORPhasePlay = 10,
    k_ORPhaseLever = 11,
    k_ORPhaseEvaluate = 12,
    k_ORPhaseResult = 14,
    k_ORPhaseCheck = 15,
    k_ORPhaseTimeUp = 16,
    k_ORPhaseFinish = 17,
    k_ORPhaseResume = 18,
};

/// Four products in a boutique window and a rack of their four price tags, mixed up. Against a clock that counts 45
/// down, the contestant hangs a tag on each product and presses Done; the host pulls the lever, which counts the right
/// tags. All four right wins all four; otherwise play goes on where the clock stood. When time runs out, each product
/// that carries its own price is won.
class Game_OrioleScreen final : public PhasedGame<Game_OrioleScreenBinding, OriolePhase> {
public:
    Game_OrioleScreen();

private:
    friend class OriolePlayer;
    friend class OriolePlayTest;
    using enum OriolePhase;

    enum class Mode { k_intro, k_play, k_stopped };
    static constexpr int k_firstShowView = 1;
    static constexpr int k_firstPlayView = 5;

    void startGame() override;
    void runPhase(OriolePhase phase) override;
    void onUpdate(int elapsedMs) override;
    void resetInputState() override;
    void onDone(FButton&) override;

    ProductList fetchOrioleProducts();
    /// What a rack tag says: the whole dollars of the price it shows.
    std::wstring tagPrice(std::size_t tag) const;
    void createImageButtons();
    void makeGlows();
    /// A move of the camera, at a quarter second, or more slowly once the game has stopped. The controls go along to a
    /// play view.
    Step moveTo(int view);
    void startClock();
    void offerTags();
    void refreshControls();
    void addHints();
    void onPrevious();
    void onNext();
    void browseTo(int product);
    void onRackTagClicked(std::size_t tag);
    void onSlotTagClicked(std::size_t product);
    void checkAllPlaced();
    void pullLever();
    void evaluate();
    void showResult();
    void check();
    void runOutOfTime();
    void stopGame();
    void finish();
    /// Runs the clock down while the game plays: the digits follow it, and at nought the time is up.
    void updateClock(int elapsedMs);
    void showClock();
    /// Nothing the game started goes on: the lever stands up again and no tag glows.
    void stopAll();

    ProductList m_items = fetchOrioleProducts();
    OrioleBoard m_board{shuffleOrioleRack(service<FRandom>())};
    std::array<FHandle<ProductWidget>, k_orioleProducts> m_productWidgets;
    FHandle<ImageButton> m_previous;
    FHandle<ImageButton> m_next;
    std::array<FHandle<BlinkingButton>, k_orioleProducts> m_rackBlinkers;
    std::array<FHandle<BlinkingButton>, k_orioleProducts> m_slotBlinkers;
    FHandle<FRotateEffect> m_leverEffect = makeEffect<FRotateEffect>();
    PlayClock m_clock{k_orioleTimeMs};
    Mode m_mode = Mode::k_intro;
    /// The product in view, in a presentation or in play; none in the overview.
    int m_currentProduct = -1;
    /// Controls are live: the game waits for the contestant.
    bool m_awaiting = false;
    bool m_halveNextMove = false;
    bool m_leverDown = false;
    std::size_t m_rightCount = 0;
    int m_winnings = 0;
};
