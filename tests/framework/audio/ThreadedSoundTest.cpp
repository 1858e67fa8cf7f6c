#include "framework/audio/GWSampleFormat.h"
#include "framework/audio/SoundRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

void playToEnd(FSoundChannel& channel, FHandle<FSample> sample)
{
    const auto ended = makeHandle<std::atomic<bool>>(false);
    channel.setTrackSample(std::move(sample));
    channel.addTrackListener([ended](const FSample*) { *ended = true; });
    for (int waits = 0; !*ended && waits < 3000; ++waits)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(*ended);
}

TEST(ThreadedSound, ToneReachesTheRealOutputWhole)
{
    const TemporaryFolder folder;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", folder.path("heard.raw").c_str(), 1);
    {
        SoundRig rig({.threading = Threading::k_threads,
                      .preparePlatform = [](auto& machine) { machine.sound = platform::makeNativeSoundOutput(); }});
        const Bytes file = GWSample::write({.sampleRate = 22050}, makeTone(440, 22050, 22050));
        playToEnd(*rig.channel, rig.sampleOf("tone.gwsample", file, FAsset::k_streamed));
        // The queue has drained when a second sound, longer than it, has been mixed.
        playToEnd(*rig.channel, makeSample(Pcm(13230)));
    }

    const Pcm heard = toPcm(folder.read("heard.raw"));
    std::vector<int> risings;
    for (std::size_t i = 2; i < heard.size(); i += 2) {
        if (heard[i - 2] < 5000 && heard[i] >= 5000)
            risings.push_back(static_cast<int>(i / 2));
    }
    ASSERT_EQ(risings.size(), 440u);
    EXPECT_NEAR(risings[439] - risings[1], 438 * 44100 / 440, 2) << "A gap, or a wrong pitch";
}

/// Sound without end, a thousand frames a chunk, that counts its chunks.
class EndlessDecoder final : public FSampleDecoder {
public:
    explicit EndlessDecoder(std::atomic<int>& chunks) : m_chunks(chunks) { setLayout(1, 44100); }

    bool decodeChunk(std::vector<std::int16_t>& samples) override
    {
        samples.resize(samples.size() + 1000, 5000);
        ++m_chunks;
        return true;
    }

private:
    std::atomic<int>& m_chunks;
};

TEST(ThreadedSound, StoppedStreamDecodesNoMoreAndFreesItsSample)
{
    SoundRig rig({.threading = Threading::k_threads});
    std::atomic<int> chunks = 0;
    const auto sample = makeHandle<FSample>();
    sample->setStreamed({}, [&] { return std::make_unique<EndlessDecoder>(chunks); });
    // Paused, the track takes nothing, so the decoder fills the ring ahead and waits.
    rig.channel->pauseTrack();
    rig.channel->setTrackSample(sample);
    for (int waits = 0; chunks < 4 && waits < 3000; ++waits)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(chunks, 4);

    rig.channel->setTrackSample(nullptr);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(chunks, 4);
    const auto other = rig.sound().createChannel();
    other->setTrackSample(sample);
    EXPECT_FALSE(rig.hasFailed()) << rig.failureText();
}

/// A tenth of a second of sound, which it decodes only when it is let.
class HeldDecoder final : public FSampleDecoder {
public:
    explicit HeldDecoder(std::shared_future<void> go) : m_go(std::move(go)) { setLayout(1, 44100); }

    bool decodeChunk(std::vector<std::int16_t>& samples) override
    {
        m_go.wait();
        samples.resize(samples.size() + 4410, 5000);
        return std::exchange(m_first, false);
    }

private:
    std::shared_future<void> m_go;
    bool m_first = true;
};

TEST(ThreadedSound, AStreamThatIsBehindIsSilenceAndNoEnd)
{
    SoundRig rig({.threading = Threading::k_threads});
    std::promise<void> go;
    const auto sample = makeHandle<FSample>();
    sample->setStreamed({}, [held = go.get_future().share()] { return std::make_unique<HeldDecoder>(held); });
    const auto ended = makeHandle<std::atomic<bool>>(false);
    rig.channel->setTrackSample(sample);
    rig.channel->addTrackListener([ended](const FSample*) { *ended = true; });
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(*ended);

    go.set_value();
    for (int waits = 0; !*ended && waits < 3000; ++waits)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(*ended);
    EXPECT_FALSE(rig.hasFailed()) << rig.failureText();
}

TEST(ThreadedSound, ChannelsAndStreamsComeAndGoDuringTheMix)
{
    SoundRig rig({.threading = Threading::k_threads});
    const Bytes file = GWSample::write({.loop = {{100, 20000}}}, makeTone(440, 44100, 30000));
    const auto shared = rig.sampleOf("whole.gwsample", file);
    const auto group = rig.sound().createGroup();
    rig.channel->setTrackSample(group);

    const auto churn = [&] {
        const auto own = rig.sampleOf("streamed.gwsample", file, FAsset::k_streamed);
        for (int round = 0; round < 60; ++round) {
            const auto channel = rig.sound().createChannelInGroup(group);
            for (const auto& sample : {own, own, shared}) {
                channel->setTrackSample(sample);
                channel->addTrackListener([](const FSample*) {});
                channel->fadeTrackVolume(round, 20);
                std::this_thread::sleep_for(2ms);
            }
        }
    };
    {
        const std::jthread other(churn);
        churn();
    }
    EXPECT_FALSE(rig.hasFailed()) << rig.failureText();
    EXPECT_FALSE(shared->isReady());
}

} // namespace
