#include "framework/audio/FSequencerState.h"

FSequencerState& FSequencerState::ensure(FMixContext& context)
{
    context.sequencer = makeHandle<FSequencerState>();
    return *context.sequencer;
}
