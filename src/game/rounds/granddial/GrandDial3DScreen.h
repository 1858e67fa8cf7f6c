#pragma once

#include "bindings/GrandDial3DScreenBinding.h"
#include "game/rounds/granddial/GrandDialRules.h"
#include "game/widgets/Timeline.h"

class GrandDialStandings;

/// The wheel round, whose winner goes on to the final. GrandDial3DScreen.cpp is the host's script round the rules;
/// GrandDial3DScreenSpin.cpp is one spin, from the hand on the wheel to the number under the arrow.
class GrandDial3DScreen final : public GrandDial3DScreenBinding {
public:
    GrandDial3DScreen();

    void onPrime() override;
    void onLeave() override;
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;

    /// The round is played for no single contestant.
    FHandle<Profile> activePlayer() const override { return nullptr; }

private:
    friend class GrandDial3DPlayer;
    friend class WheelRun;
    using Step = void (GrandDial3DScreen::*)();

    /// What the pointer can do to the wheel.
    enum class Grip { k_locked, k_offered, k_held, k_thrown };

    void onSpinAgain(FButton&) override;
    void onStay(FButton&) override;
    void onWheelResult() override;

    void say(const SpokenLine& line, Step next) { m_dialogueBox->sayLine(line, queued(next)); }
    void say(std::span<const SpokenLine> lines, Step next) { m_dialogueBox->sayRandomLine(lines, queued(next)); }
    void after(int delayMs, Step next);
    void cheer();
    void hushCrowd();
    bool isHumanTurn() const { return m_rules.current().profile->isHuman(); }
    /// Whether the round is over once this contestant is out.
    bool isLoneHumanTurn() const;

    void showTurn();
    void showTotal();
    void scoreSpin(int value);
    void commentOnTotal();
    void settleSpin();
    void pay(int prize);
    void showPrize(int prize);
    void hidePrize();
    void judgeSpin();
    void goOver();
    void dropOut();
    void offerSecondSpin();
    bool closeChoice();
    void stay();
    void takeLead();
    void showCurrentOnTop();
    void nextTurn();
    void startBonusSpin();
    void settleBonusSpin();
    void winRound();
    void loseRound();
    void endRound(const Outcome& outcome);

    void startSpin();
    void offerWheel();
    void pulseGrabHint();
    bool isOnWheelHandle(FPoint point) const;
    void grabWheel(FPoint position);
    void releaseWheel();
    void windUp();
    void throwWheel();
    void onWheelStopped();
    void cutSpinShort();

    GrandDialRules m_rules;
    FHandle<GrandDialStandings> m_standings;
    FHandle<Timeline> m_steps = makeEffect<Timeline>(*this);
    FHandle<Timeline> m_counterSteps = makeEffect<Timeline>(*this);
    FHandle<FFadeEffect> m_grabHintFade = makeEffect<FFadeEffect>(m_grabHint);
    bool m_choosing = false;
    /// Who was paid what, in turn: the result is of the winner's money alone.
    std::vector<std::pair<FHandle<Profile>, int>> m_payments;

    Grip m_grip = Grip::k_locked;
    FPoint m_lastPointer;
    /// Of the latest throw, whoever made it.
    float m_force = 0;
};
