#pragma once

#include "framework/audio/FMixRange.h"
#include "framework/audio/FPlayCursor.h"
#include "framework/core/FHandle.h"

#include <cstdint>
#include <functional>

class FAudioBuffer;
class FVoice;
struct FSequencerState;
struct FVolumeControl;

/// Counts the frames mixed so far, and knows in how many milliseconds a frame will be heard.
struct FAudioClock {
    std::int64_t count = 0;
    std::function<int(std::int64_t frame)> timeOfFrame;
};

struct FMixContext;

/// What a group needs for one playing.
struct FGroupGain {
    /// Gives the context a new gain of its own in place of any it had, and leaves its parents' alone.
    static FGroupGain& ensure(FMixContext& context);

    int level = k_unityVolume;
    /// Each entry in turn is mixed here, then added to the group's output.
    FHandle<FAudioBuffer> scratch;
    FHandle<FMixRange> scratchRange = makeHandle<FMixRange>();
};

/// Carries a mix pass down the tree, and keeps what one playing of a source needs between passes. A record that a
/// context lacks is inherited from above; the root has the clock, a range and the output.
struct FMixContext {
    /// Hangs a context under another for as long as it lives.
    class Link {
    public:
        Link(FMixContext& child, FMixContext& parent) : m_child(child) { child.parent = &parent; }
        ~Link() { m_child.parent = nullptr; }
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;

    private:
        FMixContext& m_child;
    };

    FMixContext* parent = nullptr;

    FHandle<FAudioClock> clock;
    FHandle<FMixRange> range;
    FHandle<FAudioBuffer> output;
    FHandle<FVoice> voice;
    FHandle<FSequencerState> sequencer;
    FHandle<FGroupGain> gain;
    FHandle<FVolumeControl> volumeControl;
    int volume = k_unityVolume;

    /// In the root: the tracks that the last pass visited, and those of them that were playing.
    int visitedCount = 0;
    int playingCount = 0;

    /// The nearest record of its kind, such as `find(&FMixContext::range)`. There must be one.
    template <class Record>
    Record& find(FHandle<Record> FMixContext::*slot) const
    {
        return this->*slot ? *(this->*slot) : parent->find(slot);
    }

    FMixContext& root() { return parent ? parent->root() : *this; }
    /// One more track visited, or reaching its sample, in the pass that the root runs.
    void countVisited() { ++root().visitedCount; }
    void countPlaying() { ++root().playingCount; }
    int inheritedVolume() const { return parent ? parent->inheritedVolume() * volume / k_unityVolume : volume; }
};

inline FGroupGain& FGroupGain::ensure(FMixContext& context)
{
    context.gain = makeHandle<FGroupGain>();
    return *context.gain;
}
