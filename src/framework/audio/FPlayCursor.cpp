#include "framework/audio/FPlayCursor.h"

#include <algorithm>

void FPlayCursor::setVolume(int volume)
{
    const int gain = level * volume / k_unityVolume;
    leftGain = leftPan * gain;
    rightGain = rightPan * gain;
}

FPlayCursor::Run FPlayCursor::advance(int first, int end, int most)
{
    if (position < first || position >= end)
        return {};
    const bool forward = step > 0;
    Run run{position, std::min(most, forward ? end - position : position - first + 1), step};

    const bool looping = loopMode != LoopMode::k_none && !(loopReleased && forward);
    const int turn = forward ? loopEnd : loopStart;
    const int framesToTurn = (turn - position) * step + 1;
    if (!looping || framesToTurn < 1 || framesToTurn > run.count) {
        position += run.count * step;
        return run;
    }

    run.count = framesToTurn;
    if (forward && loopMode == LoopMode::k_forward) {
        position = loopStart;
    } else {
        step = -step;
        position = std::clamp(turn + step, loopStart, loopEnd);
    }
    return run;
}
