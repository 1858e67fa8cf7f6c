#pragma once

#include "framework/core/FDelegate.h"
#include "game/avatar/AnimationKit.h"
#include "game/avatar/DressedAvatar.h"

enum class Transition { k_crossfade, k_cut };

/// A contestant's figure: a dressed avatar that acts from an animation kit, and fidgets when it has stood for long.
/// Made by `SceneWidget::createAvatar`, or made elsewhere and given to `SceneWidget::addAvatar`, and used under the
/// scene lock.
class Avatar final : public DressedAvatar {
public:
    static constexpr int k_crossfadeMs = 1000;

    using DressedAvatar::DressedAvatar;

    void load() override;
    /// Makes the kit that of the look, and starts its menu loop.
    void loadAnimationKit(const std::wstring& file);

    /// Plays the kind's next clip. The kind that is on already is ignored, as is one that the kit lacks.
    void playAnimation(AnimationKind kind, AGController::PlayMode mode,
                       Transition transition = Transition::k_crossfade);
    /// Until the next clip starts.
    void setAnimationSpeed(float speed);
    AnimationKind currentKind() const { return m_kind; }
    /// Called inside the update when a clip that plays once has ended. Breaks do not count.
    void setAnimationEndListener(FCallback listener) { m_onAnimationEnd = std::move(listener); }

    void update(int elapsedMs) override;

private:
    void start(AnimationKind kind, AGController::PlayMode mode, Transition transition);
    void startClip(const Clip& clip, AGController::PlayMode mode, Transition transition);
    void onClipEnded();

    AnimationKit m_kit;
    AnimationKind m_kind = k_animMenuLoop;
    int m_untilBreakMs = 0;
    bool m_awaitsEnd = false;
    FCallback m_onAnimationEnd;
};
