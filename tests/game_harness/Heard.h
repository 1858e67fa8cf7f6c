#pragma once

#include "framework/audio/FAudioGroup.h"
#include "framework/audio/FMixLock.h"
#include "framework/audio/FSample.h"
#include "framework/audio/FSoundModule.h"
#include "framework/audio/FVolumeControl.h"
#include "game/app/GameSound.h"
#include "game_harness/GameRun.h"

#include <algorithm>
#include <vector>

/// Every effect that starts while a test steps the game, taken from the effect channels at each look. The effects of
/// one step are all told, up to the six that the channels hold, where the last effect shows only the step's last.
class EffectsHeard {
public:
    explicit EffectsHeard(const GameSound& sound) : m_sound(&sound), m_seen(sound.effectsPlayed()) {}

    /// Notes what has started since the look before. Look once a frame at least.
    void look()
    {
        const int played = m_sound->effectsPlayed();
        for (int back = std::min(played - m_seen, GameSound::k_effectChannels) - 1; back >= 0; --back)
            if (FHandle<FAudioSource> effect = m_sound->effectBefore(back))
                m_heard.push_back(std::move(effect));
        m_seen = played;
    }
    /// In the order they started.
    const std::vector<FHandle<FAudioSource>>& inOrder() const { return m_heard; }
    int count(const FHandle<FSample>& sound) const
    {
        return static_cast<int>(std::ranges::count_if(m_heard, [&](const auto& effect) { return effect == sound; }));
    }
    bool contains(const FHandle<FSample>& sound) const { return count(sound) > 0; }
    /// Forgets all that has started so far, looked at or not.
    void clear()
    {
        m_heard.clear();
        m_seen = m_sound->effectsPlayed();
    }

private:
    const GameSound* m_sound;
    int m_seen;
    std::vector<FHandle<FAudioSource>> m_heard;
};

/// How many times `sound` starts as the pointer comes from the screen's corner onto the middle of `widget`.
inline int heardOnPointingAt(GameRun& game, const FWidget& widget, const FHandle<FSample>& sound)
{
    game.movePointer({1, 1});
    EffectsHeard heard(game.application().sound());
    game.movePointer(*game.findPointOn(widget));
    heard.look();
    return heard.count(sound);
}

/// The level that the crowd's applause has come to in the mix, fades and all, where `Crowd::applauseLevel` tells only
/// where it is going. Only a sound output that is heard is mixed.
inline int applauseHeard(const Crowd& crowd)
{
    const std::lock_guard guard(service<FSoundModule>().getMixLock());
    const auto group = std::dynamic_pointer_cast<FAudioGroup>(crowd.output().trackSample());
    // The applause is the crowd's last channel.
    FHandle<FAudioGroupEntry> applause;
    for (std::size_t slot = 0; const FHandle<FAudioGroupEntry> entry = group->entry(slot); ++slot)
        applause = entry;
    return applause->context.volumeControl->volume();
}
