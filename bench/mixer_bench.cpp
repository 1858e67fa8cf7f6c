#include "framework/audio/FSample.h"
#include "framework/audio/FSoundModule.h"
#include "support/TestContext.h"

#include <benchmark/benchmark.h>

namespace {

/// Has the mix worked out, and throws it away.
class Sink final : public platform::SilentSoundOutput {
public:
    bool isAudible() const override { return true; }
};

void mixSixteenVoices(benchmark::State& state, bool audible)
{
    TestContext game({.preparePlatform = [audible](platform::Platform& machine) {
        if (audible)
            machine.sound = std::make_unique<Sink>();
    }});
    addSoundModules(game);
    game.startModules();

    std::vector<FHandle<FSoundChannel>> channels;
    for (int voice = 0; voice < 16; ++voice) {
        const FSampleFormat format{1 + voice % 2, voice < 8 ? 22050 : 48000, FSampleFormat::Loop()};
        const auto sample = makeHandle<FSample>();
        sample->setWhole(format, std::vector<std::int16_t>(100'000, 1000));
        channels.push_back(service<FSoundModule>().createChannel());
        channels.back()->setTrackSample(sample);
    }
    for ([[maybe_unused]] auto second : state)
        game.advance(1000, 40);
    state.counters["times_real_time"] = {static_cast<double>(state.iterations()), benchmark::Counter::kIsRate};
}

} // namespace

BENCHMARK_CAPTURE(mixSixteenVoices, heard, true);
BENCHMARK_CAPTURE(mixSixteenVoices, unheard, false);
