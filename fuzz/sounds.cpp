#include "Fuzz.h"
#include "framework/audio/FSample.h"
#include "framework/audio/FSoundModule.h"
#include "framework/core/FContext.h"

void fuzzFile(const FFileHandle& file)
{
    const auto channel = service<FSoundModule>().createChannel();
    channel->loadSampleOnTrack(makeHandle<FSample>(file));
    for (int pass = 0; pass < 3; ++pass) {
        dynamic_cast<platform::ManualClock&>(*context().platform().clock).advance(100);
        context().step();
    }
}
