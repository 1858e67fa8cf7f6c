#pragma once

#include "framework/core/FHandle.h"

#include <array>
#include <string_view>
#include <vector>

class AGSkinAnimation;
class FRandom;

/// What an avatar can be asked to act. A break is played now and then to liven up the loop before it.
enum AnimationKind : int {
    k_animMenuLoop,
    k_animMenuBreak,
    k_animClapHappy,
    k_animClapSad,
    k_animIdle,
    k_animIdleBreak,
    k_animThink,
    k_animLoseSmall,
    k_animLoseBig,
    k_animWinSmall,
    k_animWinMedium,
    k_animWinBig,
    k_animPass,
    k_animBuzzerLoop,
    k_animBuzzerBreak,
    k_animHitBuzzerMute,
    k_animHitBuzzerTalking,
    k_animBuzzerTalking,
    k_animHitButtonLeft,
    k_animWaitLeft,
    k_animWalkLeft,
    k_animHitButtonRight,
    k_animWaitRight,
    k_animWalkRight,
    k_animAnticipation,
    k_animationKindCount,
};

/// The clips of one attitude. Those of a kind take turns, in an order that is shuffled once.
class AnimationKit {
public:
    using Clip = FHandle<const AGSkinAnimation>;

    AnimationKit() = default;
    /// Reads a kit file and loads all its clips.
    AnimationKit(std::wstring_view file, FRandom& random);

    bool has(AnimationKind kind) const { return !m_turns.at(kind).empty(); }
    /// The kit must have the kind.
    const Clip& takeNext(AnimationKind kind);
    const Clip& lastTaken(AnimationKind kind) const { return m_turns.at(kind).back(); }

private:
    std::array<std::vector<Clip>, k_animationKindCount> m_turns;
};
