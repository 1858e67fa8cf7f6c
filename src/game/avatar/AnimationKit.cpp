#include "game/avatar/AnimationKit.h"

#include "engine/AGEngine.h"
#include "engine/animation/AGSkinAnimation.h"
#include "framework/core/FRandom.h"
#include "framework/files/FXmlSerializer.h"
#include "game/avatar/AvatarFiles.h"

#include <algorithm>

namespace {

constexpr std::array<std::string_view, k_animationKindCount> k_listNames{
    "Menu_Loop",
    "Menu_Loop_Break",
    "ClapHappy_Loop",
    "ClapSad_Loop",
    "Idle_Loop",
    "Idle_Loop_Break",
    "Idle_Think_Loop",
    "Lose_Small",
    "Lose_Big",
    "Win_Small",
    "Win_Medium",
    "Win_Big",
    "Pass",
    "ZNQ_IdlePress_Mute_Loop",
    "ZNQ_Idle_Press_Loop_Break",
    "ZNQ_HitButton_Mute",
    "ZNQ_HitButton_Talking",
    "ZNQ_IdlePress_Talking",
    "WX_HitButton_Left",
    "WX_IdlePress_Left",
    "WX_WalkStop_Left",
    "WX_HitButton_Right",
    "WX_IdlePress_Right",
    "WX_WalkStop_Right",
    "VLVO_Anticipation",
};

/// The order that a kit's lists are looked for in, which decides the one that a kit lacking several is failed for.
constexpr std::array k_readingOrder{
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
    k_animHitButtonRight,
    k_animWaitLeft,
    k_animWaitRight,
    k_animWalkLeft,
    k_animWalkRight,
    k_animAnticipation,
};
static_assert(k_readingOrder.size() == k_animationKindCount);

/// Moves the first clip to a random place, three times more often than there are clips.
void stir(std::vector<AnimationKit::Clip>& clips, FRandom& random)
{
    const int count = static_cast<int>(clips.size());
    if (count < 2)
        return;
    for (int turn = 0; turn < count + 3; ++turn)
        std::rotate(clips.begin(), clips.begin() + 1, clips.begin() + std::max(1, random.random(0, count)));
}

} // namespace

AnimationKit::AnimationKit(std::wstring_view file, FRandom& random)
{
    FXmlSerializer xml(openAvatarFile(file));
    std::array<std::vector<std::string>, k_animationKindCount> names;
    std::vector<std::string> all;
    for (const AnimationKind kind : k_readingOrder) {
        xml.serialize(k_listNames[kind], names[kind]);
        all.insert(all.end(), names[kind].begin(), names[kind].end());
    }
    AGResourceManager& resources = engine().resources();
    resources.loadTogether([&] {
        resources.readAhead(all);
        for (std::size_t kind = 0; kind < m_turns.size(); ++kind) {
            for (const std::string& name : names[kind])
                m_turns[kind].push_back(resources.load<AGSkinAnimation>(name));
            stir(m_turns[kind], random);
        }
    });
}

const AnimationKit::Clip& AnimationKit::takeNext(AnimationKind kind)
{
    std::vector<Clip>& turns = m_turns.at(kind);
    std::rotate(turns.begin(), turns.begin() + 1, turns.end());
    return turns.back();
}
