#pragma once

#include "framework/audio/FAudioGroup.h"
#include "framework/core/FListenerSet.h"

#include <cstdint>
#include <vector>

/// Where one playing of pattern music has got to, and the channels that sound it. The mix lock guards it.
struct FSequencerState {
    /// Gives the context a new state of its own in place of any it had, and leaves its parents' alone.
    static FSequencerState& ensure(FMixContext& context);

    /// The place in the order list, the row of its pattern, and the frames of that row played so far.
    int order = 0;
    int row = 0;
    int frame = 0;
    /// Where in the order list the next row is taken from; -1 for nowhere.
    int jumpTarget = -1;
    /// A track for each channel, in channel order.
    FHandle<FAudioGroup> channels = makeHandle<FAudioGroup>();
    /// Rows go by this many times faster.
    float tempo = 1.0f;
    /// Told the place in the order list and the row, as the row begins.
    FListenerSet<int, int> rowListeners;
    /// Told at every pass once the order list has run out, until one of them sets a jump.
    FListenerSet<> endListeners;
    /// For each channel, the instrument it last struck; 0 before the first.
    std::vector<std::uint8_t> instruments;
};
