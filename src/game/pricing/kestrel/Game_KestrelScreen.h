#pragma once

#include "bindings/Game_KestrelScreenBinding.h"
#include "game/pricing/kestrel/KestrelRules.h"
#include "game/screen/PlayClock.h"
#include "game/widgets/BlinkingButton.h"

enum class KestrelPhase { k_rules, k_toTheBoard, k_ready, k_toTheStage, k_reveal, k_finalJudgement, k_end };

/// Four wrong digits, and thirty seconds to drag a marker above or below each. Wrong answers cost only time.
class Game_KestrelScreen final : public PhasedGame<Game_KestrelScreenBinding, KestrelPhase> {
public:
    Game_KestrelScreen();

private:
    friend class KestrelPlayer;
    friend class KestrelScreenTest;
    using enum KestrelPhase;
    using Call = KestrelBoard::Call;

    static constexpr std::size_t k_places = KestrelBoard::k_places;

    void startGame() override;
    void runPhase(KestrelPhase phase) override;
    void onUpdate(int elapsedMs) override;
    void onStartClicked(FButton&) override;
    void onSubmitClicked(FButton&) override;
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;

    KestrelBoard dealBoard();
    void chaseLights(std::size_t target);
    void awaitStart();
    void stopPlay();
    void onTimeUp();
    void revealPrice();
    void judgeAtTheBell();

    static std::size_t targetOf(std::size_t place, Call call) { return 2 * place + call; }
    void startDrag(std::size_t place, FPoint position);
    /// Puts the carried marker where the board has it.
    void endDrag();
    /// The targets of the carried marker blink; with none, the markers do while play lasts.
    void updateHints();

    KestrelBoard m_board = dealBoard();
    PlayClock m_clock{KestrelBoard::k_timeMs};
    bool m_running = false;
    std::optional<std::size_t> m_carried;

    std::array<FHandle<BlinkingButton>, k_places> m_markerLights;
    std::array<FHandle<BlinkingButton>, 2 * k_places> m_targetLights;
    FHandle<FFrameAnimation> m_pickAnimation = makeEffect<FFrameAnimation>();
};
