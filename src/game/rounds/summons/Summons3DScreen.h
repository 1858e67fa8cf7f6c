#pragma once

#include "bindings/Summons3DScreenBinding.h"
#include "game/widgets/Motions.h"
#include "game/widgets/Timeline.h"

class PlayerWindow;

/// The call-down, which opens a season or a single show: three captions under the show's sign, and then the spotlight
/// finds the player's contestant in the audience. It runs on its timers alone: a press does nothing here.
class Summons3DScreen final : public Summons3DScreenBinding {
public:
    Summons3DScreen();

    void onPrime() override;
    void resetInputState() override;

private:
    void startCallDown();
    void addCaption(std::size_t index);
    void onCaptionsDone();
    void showPlayerWindow();
    void beginShow();

    FHandle<PlayerWindow> m_playerWindow;
    FHandle<FrameAnimator> m_titleAnimator = makeEffect<FrameAnimator>(m_titleFrames);
    Motions m_motions{*this};
    FHandle<Timeline> m_steps = makeEffect<Timeline>(*this);
};
