#include "framework/audio/FAudioBuffer.h"
#include "framework/audio/FAudioOutput.h"
#include "framework/audio/FMixLock.h"
#include "framework/audio/FVoice.h"
#include "framework/audio/FVolumeControl.h"
#include "framework/audio/GWSampleFormat.h"
#include "framework/audio/SoundRig.h"
#include "support/Failures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using testing::Each;
using testing::ElementsAre;

FHandle<FSample> constant(std::int16_t value, int sampleRate = 44100)
{
    return makeSample(Pcm(100, value), {.sampleRate = sampleRate, .loop = FSampleFormat::Loop()});
}

/// Half a second of tone.
FHandle<FSample> beep(unsigned flags)
{
    return SoundRig::sampleOf("beep.gwsample", GWSample::write({}, makeTone(440, 44100, 22050)), flags);
}

/// How long after its start a channel says that its sample has ended.
std::int64_t timeToEnd(SoundRig& rig, FHandle<FSample> sample)
{
    const std::int64_t start = rig.now();
    bool ended = false;
    rig.channel->setTrackSample(sample);
    rig.channel->addTrackListener([&](const FSample* which) { ended = which == sample.get(); });
    while (!ended && rig.now() < start + 2000)
        rig.advance(1);
    rig.channel->setTrackSample(nullptr);
    return rig.now() - start;
}

class DeviceStub final : public platform::SoundOutput {
public:
    explicit DeviceStub(bool opens) : m_opens(opens) {}
    bool open(const platform::Clock&) override { return m_opens; }
    int write(std::span<const std::int16_t>) override { return -7; }
    std::int64_t framesPlayed() override { return 0; }

private:
    bool m_opens;
};

/// Plays what it is sent at the pace of the clock, and falls silent while it has nothing queued.
class QueueingDevice final : public platform::SoundOutput {
public:
    bool open(const platform::Clock& clock) override
    {
        m_clock = &clock;
        m_checked = clock.now();
        return true;
    }
    int write(std::span<const std::int16_t> samples) override
    {
        for (std::size_t i = 0; i < samples.size(); i += k_channels)
            left.push_back(samples[i]);
        return 0;
    }
    std::int64_t framesPlayed() override
    {
        const std::int64_t now = m_clock->now();
        m_played = std::min<std::int64_t>(m_played + (now - m_checked) * k_sampleRate / 1000, queued());
        m_checked = now;
        return m_played;
    }
    std::int64_t queued() const { return std::ssize(left); }

    Pcm left;

private:
    const platform::Clock* m_clock = nullptr;
    mutable std::int64_t m_checked = 0;
    mutable std::int64_t m_played = 0;
};

struct Heard {
    /// The left channel of every pass, one after the other.
    Pcm left;
    /// How many times the end had been announced after each pass.
    std::vector<int> ends;
};

/// Mixes a voice of the samples straight into stereo outputs of so many frames a pass, at unity.
Heard mixVoice(const Pcm& samples, const FSampleFormat& format, const std::vector<int>& passes)
{
    const TestContext context;
    const auto sample = makeSample(samples, format);
    FVoice voice(*sample, sample->format(), sample->wholeBuffer());
    Heard heard;
    int ended = 0;
    voice.endListeners.add([&](const FSample* which) { ended += which == sample.get(); });
    for (const int frames : passes) {
        FMixContext mix{.range = makeHandle<FMixRange>(FMixRange{.count = frames}),
                        .output = makeHandle<FAudioBuffer>(Pcm(2 * frames), 2, 44100),
                        .volumeControl = makeHandle<FVolumeControl>()};
        voice.mix(mix);
        const Pcm& out = std::get<Pcm>(mix.output->samples());
        for (std::size_t i = 0; i < out.size(); i += 2)
            heard.left.push_back(out[i]);
        heard.ends.push_back(ended);
    }
    return heard;
}

TestContext::Options withDevice(bool opens)
{
    return {.preparePlatform = [opens](auto& machine) { machine.sound = std::make_unique<DeviceStub>(opens); }};
}

TEST(Mixer, FirstAndLastFramesAtEveryRate)
{
    // At the output's own rate a frame x is played as x * 0xFFFF >> 16, so 32767 gives 32766, 1 gives 0, and
    // -32768, which lands below the clip, -32767. Faster or slower, the frames between are interpolated, and the
    // last is followed by silence. At 48000 Hz the step, 71331, is odd, and between full-scale frames of opposite
    // signs each unit of the weight moves the value by one.
    struct Case {
        int rate;
        Pcm heard;
        Pcm samples{32767, 1, -32768, 1000};
    };
    for (const auto& [rate, heard, samples] : {
             Case{44100, {32766, 0, -32767, 999, 0, 0}},
             Case{22050, {32766, 16383, 0, -16384, -32767, -15884, 999, 499, 0, 0}},
             Case{88200, {32766, -32767, 0, 0}},
             Case{48000, {32766, -26973, 21176, -24075, 0, 0}, {32767, -32768, 32767, -32768}},
         }) {
        const int frames = static_cast<int>(heard.size());
        const Heard once = mixVoice(samples, {.sampleRate = rate}, {frames});
        EXPECT_EQ(once.left, heard) << rate;
        EXPECT_THAT(once.ends, ElementsAre(1)) << rate;

        // The end is told in the pass that plays the sound's last frame, also when that frame is the pass's
        // last, and again in each pass after it; where the passes split changes no frame of the sound.
        const int sounding = frames - 2;
        const Heard atTheEdge = mixVoice(samples, {.sampleRate = rate}, {sounding, 1, 1});
        EXPECT_EQ(atTheEdge.left, heard) << rate;
        EXPECT_THAT(atTheEdge.ends, ElementsAre(1, 2, 3)) << rate;
        const Heard oneShort = mixVoice(samples, {.sampleRate = rate}, {sounding - 1, 1, 2});
        EXPECT_EQ(oneShort.left, heard) << rate;
        EXPECT_THAT(oneShort.ends, ElementsAre(0, 1, 2)) << rate;
    }
}

TEST(Mixer, ALoopJoinsItsEndToItsStartWhereverThePassesSplit)
{
    // Frame n holds n + 1, which plays as n at the output's own rate. After the first 150 frames the loop
    // replays frames 100 to 149; at half that rate every other frame is interpolated, also across the join.
    Pcm counting(150);
    std::iota(counting.begin(), counting.end(), 1);
    const auto source = [](int frame) { return frame < 150 ? frame + 1 : 101 + (frame - 150) % 50; };
    for (const int rate : {44100, 22050}) {
        const int step = rate == 44100 ? 0x10000 : 0x8000;
        Pcm expected;
        for (int i = 0; i < 400; ++i) {
            const int frame = i * step >> 16, c = i * step & 0xFFFF;
            expected.push_back(static_cast<std::int16_t>((source(frame + 1) * c + source(frame) * (0xFFFF - c)) >> 16));
        }
        const FSampleFormat looping{.sampleRate = rate, .loop = FSampleFormat::Loop{100, 50}};
        for (const std::vector<int>& passes : {std::vector{400}, {149, 1, 250}, {150, 50, 200}, {99, 51, 7, 243}}) {
            const Heard heard = mixVoice(counting, looping, passes);
            EXPECT_EQ(heard.left, expected) << rate << " " << passes.size();
            EXPECT_THAT(heard.ends, Each(0)) << rate;
        }
    }
}

TEST(Mixer, EveryGroupTakesASixteenthOff)
{
    SoundRig rig;
    rig.channel->setTrackSample(constant(16384));
    EXPECT_THAT(rig.listen(100), testing::AllOf(testing::SizeIs(4410), Each(15359)));

    const auto group = rig.sound().createGroup();
    auto inner = rig.sound().createChannelInGroup(group);
    inner->setTrackSample(constant(16384));
    rig.channel->setTrackSample(group);
    EXPECT_THAT(rig.listen(100), Each(14399));

    rig.channel->setTrackVolume(32);
    rig.listen(50);
    EXPECT_THAT(rig.listen(100), Each(7199));
    inner.reset();
    EXPECT_THAT(rig.listen(100), Each(0));
}

TEST(Mixer, StereoKeepsItsSidesAndMonoFillsBoth)
{
    SoundRig rig;
    rig.channel->setTrackSample(makeSample({8000, -4000}, {.channels = 2, .loop = FSampleFormat::Loop()}));
    const auto mono = rig.sound().createChannel();
    mono->setTrackSample(constant(2000));
    // Each entry loses its sixteenth on its own way into the group's mix.
    EXPECT_THAT(rig.listen(100), Each(7499 + 1874));
    EXPECT_THAT(rig.right(), testing::AllOf(testing::SizeIs(4410), Each(-3750 + 1874)));
}

TEST(Mixer, AGroupPlaysAtTheProductOfTheVolumesAboveIt)
{
    SoundRig rig;
    const auto group = rig.sound().createGroup();
    const auto inner = rig.sound().createChannelInGroup(group);
    inner->setTrackSample(constant(16384));
    rig.channel->setTrackSample(group);
    // Two groups each take a sixteenth off; 32767 is the clip.
    struct Case {
        int outer, inner;
        std::int16_t heard;
    };
    for (const auto& [outer, innerVolume, heard] : {
             Case{64, 64, 14399},
             Case{128, 32, 14399},
             Case{32, 64, 7199},
             Case{64, 32, 7199},
             Case{8, 8, 224},
             Case{64, 1, 224},
             Case{3, 3, 0},
             Case{255, 255, 32767},
             Case{0, 255, 0},
         }) {
        rig.channel->setTrackVolume(outer);
        inner->setTrackVolume(innerVolume);
        rig.listen(50);
        EXPECT_THAT(rig.listen(50), Each(heard)) << outer << " " << innerVolume;
    }
}

TEST(Mixer, ADisabledGroupIsSilentAndItsTracksStandStill)
{
    Pcm counting(44100);
    for (std::size_t frame = 0; frame < counting.size(); ++frame)
        counting[frame] = static_cast<std::int16_t>(frame % 20000 + 1);
    // Disabled for a while, the group is silent, and then goes on as if that while had not been.
    const auto play = [&](bool disabling) {
        SoundRig rig;
        rig.channel->setTrackSample(makeSample(counting));
        Pcm heard = rig.listen(100);
        FAudioGroup& master = *rig.sound().getMixLock().masterGroup();
        if (disabling) {
            master.setDisabled(true);
            EXPECT_THAT(rig.listen(100), Each(0));
            master.setDisabled(false);
        }
        const Pcm after = rig.listen(100);
        heard.insert(heard.end(), after.begin(), after.end());
        return heard;
    };
    EXPECT_EQ(play(true), play(false));
}

TEST(Mixer, AGroupsLevelIsCutToUnityAndLosesItsSixteenth)
{
    SoundRig rig;
    rig.channel->setTrackSample(constant(16384));
    FGroupGain& master = *rig.sound().getOutput()->rootContext().gain;
    // A frame of 16384 is mixed as 16383, then scaled by the group's level out of 64.
    for (const auto& [level, heard] : {std::pair{64, 15359}, {30, 7423}, {100, 15359}, {0, 0}, {-5, 0}}) {
        master.level = level;
        rig.listen(50);
        EXPECT_THAT(rig.listen(50), Each(heard)) << level;
    }
}

TEST(Mixer, AMutedTrackIsSilentAndMovesOn)
{
    SoundRig rig;
    FMixLock& lock = rig.sound().getMixLock();
    const auto entry = lock.masterGroup()->addTrack();
    FAudioGroup::setSource(*entry, makeSample(makeTone(440, 44100, 44100)), lock);
    const Pcm straight = rig.listen(200);
    FAudioGroup::setSource(*entry, makeSample(makeTone(440, 44100, 44100)), lock);
    entry->context.volumeControl->muted = true;
    EXPECT_THAT(rig.listen(100), Each(0));
    entry->context.volumeControl->muted = false;
    // The first frames after the silence still carry the ramp from the sound before it.
    const Pcm rest = rig.listen(100);
    constexpr int settling = 32;
    EXPECT_EQ(largestDifference(straight, Pcm(rest.begin() + settling, rest.end()), 4410 + settling), 0);
}

TEST(Mixer, ASampleThatPlaysOnceEndsDespiteItsLoop)
{
    SoundRig rig;
    const auto sample = constant(1000);
    sample->setPlaysOnce(true);
    EXPECT_LT(timeToEnd(rig, sample), 40);
}

TEST(Mixer, LoudSoundsClipInsteadOfWrapping)
{
    SoundRig rig;
    rig.channel->setTrackSample(constant(-30000, 22050));
    rig.channel->setTrackVolume(255);
    EXPECT_THAT(rig.listen(100), Each(-32767));
    rig.channel->setTrackVolume(300);
    EXPECT_EQ(rig.channel->trackVolume(), 44);
}

TEST(Mixer, PauseKeepsThePlaceAndSilenceMovesOn)
{
    SoundRig rig;
    const auto tone = makeSample(makeTone(441.7, 32000, 32000), {.sampleRate = 32000});
    rig.channel->setTrackSample(tone);
    const Pcm straight = rig.listen(300);

    rig.channel->pauseTrack();
    rig.channel->setTrackSample(tone);
    EXPECT_THAT(rig.listen(100), Each(0));
    rig.channel->resumeTrack();
    EXPECT_EQ(largestDifference(straight, rig.listen(100)), 0);
    rig.channel->setTrackVolume(0);
    EXPECT_THAT(rig.listen(100), Each(0));
    rig.channel->setTrackVolume(64);
    // The two frames kept across the silence were read silent, so the sound comes back from nothing.
    const Pcm rest = rig.listen(100);
    EXPECT_EQ(rest[0], 0);
    constexpr int settling = 2;
    EXPECT_EQ(largestDifference(straight, Pcm(rest.begin() + settling, rest.end()), 8820 + settling), 0);
}

TEST(Mixer, ResamplerKeepsTheWaveAtAnyRate)
{
    SoundRig rig;
    Pcm expected = makeTone(100, 44100, 2205);
    for (auto& sample : expected)
        sample = static_cast<std::int16_t>(sample * 15 / 16);
    for (const int rate : {8000, 22050, 48000, 192000}) {
        rig.channel->setTrackSample(makeSample(makeTone(100, rate, rate), {.sampleRate = rate}));
        EXPECT_LT(largestDifference(expected, rig.listen(50)), 40) << rate;
    }
}

TEST(Mixer, NoteAndFineTuneRaiseThePitch)
{
    SoundRig rig;
    FMixLock& lock = rig.sound().getMixLock();
    const auto entry = lock.masterGroup()->addTrack();
    const Pcm wave = makeTone(300, 44100, 8000);
    FAudioGroup::setSource(*entry, makeSample(wave), lock);
    const Pcm own = rig.listen(100);
    for (const auto& [note, fineTune] : {std::pair{60, 0}, {48, 12 * 128}, {59, 128}}) {
        entry->track.setSample(makeSample(wave, {.sampleRate = 22050}), lock);
        entry->track.voice()->note = note;
        entry->track.voice()->fineTune = fineTune;
        EXPECT_EQ(rig.listen(100), own) << note << " " << fineTune;
    }
}

TEST(Mixer, FadeLastsItsTimeWhateverItsFirstPass)
{
    FVolumeControl control;
    std::vector<int> reached;
    control.volumeListeners.add([&](int volume) { reached.push_back(volume); });
    control.fadeTo(0, 200);
    control.advanceFade(3, 44100);
    control.advanceFade(4410, 44100);
    EXPECT_NEAR(control.volume(), 32, 1);
    control.advanceFade(4420, 44100);
    control.fadeTo(0, 5000);
    control.advanceFade(1631, 44100);
    EXPECT_THAT(reached, ElementsAre(0, 0));
}

TEST(Mixer, FadeToWhereItIsEndsAtOnceAndATinyStepStillArrives)
{
    constexpr int pass = 44100 * FVolumeControl::k_passMs / 1000;
    FVolumeControl control;
    std::vector<int> reached;
    control.volumeListeners.add([&](int volume) { reached.push_back(volume); });
    control.fadeTo(64 + 256, 500);
    control.advanceFade(pass, 44100);
    control.advanceFade(pass, 44100);
    EXPECT_THAT(reached, ElementsAre(64));

    // A whole volume step is 256 units, and the step of this fade rounds to none: it takes one unit a pass.
    control.fadeTo(65, 100000);
    for (int passes = 0; passes < 255; ++passes)
        control.advanceFade(pass, 44100);
    EXPECT_EQ(control.volume(), 64);
    control.advanceFade(pass, 44100);
    EXPECT_THAT(reached, ElementsAre(64, 65));

    // And the same way down.
    control.fadeTo(64, 100000);
    for (int passes = 0; passes < 255; ++passes)
        control.advanceFade(pass, 44100);
    EXPECT_THAT(reached, ElementsAre(64, 65));
    control.advanceFade(pass, 44100);
    EXPECT_THAT(reached, ElementsAre(64, 65, 64));
}

TEST(Mixer, AFadeEndsOnTimeAndACrossFadeKeepsTheLevel)
{
    SoundRig rig;
    rig.channel->setTrackSample(constant(16384));
    std::vector<int> reached;
    rig.channel->addVolumeListener([&](int volume) { reached.push_back(volume); });
    rig.listen(100);
    rig.channel->fadeTrackVolume(0, 1000);
    const Pcm out = rig.listen(1200);
    EXPECT_THAT(reached, ElementsAre(0));
    EXPECT_TRUE(std::ranges::is_sorted(out, std::greater()));
    // Halfway down a linear fade is 6 dB down, and silence comes within the last pass of its time.
    EXPECT_NEAR(20 * std::log10(out[22050] / 15359.0), -6.02, 0.3);
    const auto silent = std::ranges::find(out, 0) - out.begin();
    EXPECT_GE(silent, 44100 - 2 * 2205);
    EXPECT_LE(silent, 44100);

    // Turned round halfway, a fade takes its new time from where it is, and only its end is told.
    rig.channel->setTrackVolume(64);
    rig.channel->fadeTrackVolume(0, 1000);
    rig.listen(500);
    rig.channel->fadeTrackVolume(64, 500);
    rig.listen(450);
    EXPECT_LT(rig.channel->trackVolume(), 64);
    rig.listen(100);
    EXPECT_EQ(rig.channel->trackVolume(), 64);
    EXPECT_THAT(reached, ElementsAre(0, 64));

    // One sound fading out while another fades in stays within a step of the level of either.
    const auto other = rig.sound().createChannel();
    other->setTrackSample(constant(16384));
    other->setTrackVolume(0);
    rig.listen(100);
    rig.channel->fadeTrackVolume(0, 1000);
    other->fadeTrackVolume(64, 1000);
    const Pcm crossed = rig.listen(1200);
    // Each frame is read at the volume of its pass, and the one kept for the next pass keeps it; the sound that
    // falls silent drops its kept frame, so the frame where the fade ends misses that sound's last step.
    EXPECT_THAT(crossed, Each(testing::AllOf(testing::Le(15359), testing::Ge(15359 * 60 / 64))));
    EXPECT_LE(std::ranges::count_if(crossed, [](int level) { return level < 15359 * 63 / 64 - 1; }), 1);
}

TEST(Mixer, TheRampFadesOutEachSideOfTheLastFrame)
{
    FVolumeControl control;
    std::array<FAudioFrame, 1> last{{{3000, -1000}}};
    control.applyRamp(last);
    control.startRamp();
    std::array<FAudioFrame, 40> next{};
    control.applyRamp(next);
    EXPECT_THAT((std::array{next[0], next[16], next[31], next[32]}),
                ElementsAre(FAudioFrame{3000, -1000}, FAudioFrame{1500, -500}, FAudioFrame{93, -32}, FAudioFrame{}));

    // Split over two passes, the ramp goes on fading the same frame under the new sound.
    FVolumeControl split;
    split.applyRamp(last);
    split.startRamp();
    std::array<FAudioFrame, 16> first;
    std::array<FAudioFrame, 24> rest;
    first.fill({500, 500});
    rest.fill({500, 500});
    split.applyRamp(first);
    split.applyRamp(rest);
    EXPECT_EQ(rest[0], (FAudioFrame{2000, 0}));
}

TEST(Mixer, PauseFreezesAFadeAndAVolumeCancelsIt)
{
    SoundRig rig;
    rig.channel->setTrackSample(constant(1000));
    rig.channel->fadeTrackVolume(0, 1000);
    rig.listen(500);
    rig.channel->pauseTrack();
    rig.listen(500);
    EXPECT_NEAR(rig.channel->trackVolume(), 32, 1);
    rig.channel->resumeTrack();
    rig.channel->setTrackVolume(50);
    rig.listen(500);
    EXPECT_EQ(rig.channel->trackVolume(), 50);

    // A fade of no time is a volume, which ends a fade that was running.
    rig.channel->fadeTrackVolume(0, 1000);
    rig.listen(100);
    rig.channel->fadeTrackVolume(300, 0);
    EXPECT_EQ(rig.channel->trackVolume(), 44);
    rig.listen(500);
    EXPECT_EQ(rig.channel->trackVolume(), 44);
}

TEST(Mixer, DelayRampAndPositionListeners)
{
    SoundRig rig;
    FMixLock& lock = rig.sound().getMixLock();
    const auto entry = lock.masterGroup()->addTrack();
    FAudioGroup::setSource(*entry, constant(3201), lock);
    entry->context.volumeControl->delay = 3000;
    const Pcm delayed = rig.listen(100);
    EXPECT_THAT((Pcm{delayed[2999], delayed[3000]}), ElementsAre(0, 3000));

    FAudioGroup::setSource(*entry, makeSample(Pcm(9000)), lock);
    std::vector<int> told;
    entry->track.voice()->positionListeners.add([&](auto, int from, int to, int ms) { told = {from, to, ms}; });
    const Pcm ramp = rig.listen(50);
    EXPECT_THAT((Pcm{ramp[0], ramp[16], ramp[32]}), ElementsAre(3000, 1500, 0));
    EXPECT_THAT(told, ElementsAre(0, 2206, 200));
    EXPECT_EQ(rig.sound().getOutput()->rootContext().visitedCount, 2);
    EXPECT_EQ(rig.sound().getOutput()->rootContext().playingCount, 1);
}

TEST(Mixer, AFadeWaitsForTheDelay)
{
    SoundRig rig;
    FMixLock& lock = rig.sound().getMixLock();
    const auto entry = lock.masterGroup()->addTrack();
    FAudioGroup::setSource(*entry, constant(3201), lock);
    FVolumeControl& control = *entry->context.volumeControl;
    control.delay = 44100;
    control.fadeTo(0, 1000);
    rig.listen(900);
    EXPECT_EQ(control.volume(), 64);
    rig.listen(1200);
    EXPECT_EQ(control.volume(), 0);

    // The pass in which the delay ends moves the fade on by all of its frames, the silent ones too: a fade as
    // short as a pass ends in it.
    control.setVolume(64);
    control.delay = 1000;
    control.fadeTo(0, FVolumeControl::k_passMs);
    rig.listen(50);
    EXPECT_EQ(control.volume(), 0);
}

TEST(Mixer, ADelayedTrackHearsNothingOfTheTrackBeforeIt)
{
    SoundRig rig;
    FMixLock& lock = rig.sound().getMixLock();
    const auto first = lock.masterGroup()->addTrack();
    const auto delayed = lock.masterGroup()->addTrack();
    FAudioGroup::setSource(*first, constant(3201), lock);
    FAudioGroup::setSource(*delayed, constant(3201), lock);
    delayed->context.volumeControl->delay = 3000;
    const Pcm mixed = rig.listen(100);
    EXPECT_THAT((Pcm{mixed[0], mixed[2999], mixed[3000], mixed[4409]}), ElementsAre(3000, 3000, 6000, 6000));
}

TEST(Mixer, RemovingAnEntryTakesItOnlyFromTheGroupThatHoldsIt)
{
    SoundRig rig;
    FMixLock& lock = rig.sound().getMixLock();
    const auto entry = lock.masterGroup()->addTrack();
    FAudioGroup::setSource(*entry, constant(3201), lock);
    rig.sound().removeGroupEntry(rig.sound().createGroup(), entry);
    EXPECT_THAT(rig.listen(100), Each(3000));
    rig.sound().removeGroupEntry(lock.masterGroup(), entry);
    EXPECT_THAT(rig.listen(100), Each(0));

    // The slot it left is taken by the next track, so a group does not grow as channels come and go.
    const auto next = lock.masterGroup()->addTrack();
    EXPECT_EQ(lock.masterGroup()->entry(1), next);
    EXPECT_EQ(lock.masterGroup()->entry(2), nullptr);
}

TEST(Mixer, EndIsAnnouncedWithoutADeviceAndAtVolumeZero)
{
    for (const unsigned flags : {0u, +FAsset::k_streamed}) {
        for (const TestContext::Options& options : {withDevice(false), TestContext::Options()}) {
            SoundRig deaf(options);
            EXPECT_NEAR(timeToEnd(deaf, beep(flags)), 520, 20);
        }
        SoundRig quiet;
        quiet.channel->setTrackVolume(0);
        EXPECT_NEAR(timeToEnd(quiet, beep(flags)), 520, 20);
    }
}

TEST(Mixer, EndIsRepeatedUntilTheListenerLeaves)
{
    SoundRig rig;
    int calls = 0;
    const FTrackListener listener = [&](const FSample*) { ++calls; };
    rig.channel->addTrackListener(listener);
    rig.channel->removeTrackListener(listener);

    rig.channel->setTrackSample(makeSample(Pcm(10)));
    rig.channel->addTrackListener(listener);
    rig.channel->addTrackListener(listener);
    rig.listen(100);
    rig.channel->removeTrackListener(listener);
    rig.listen(100);
    EXPECT_EQ(calls, 2);
}

TEST(Mixer, SampleThatNoDecoderReadsIsSilentAndEndsAtOnce)
{
    // Whoever waits for its end would otherwise wait for ever.
    SoundRig rig;
    const auto sample = SoundRig::sampleOf("a.wav", GWSample::write({}, makeTone(440, 44100, 4410)));
    EXPECT_LT(timeToEnd(rig, sample), 40);
    rig.channel->setTrackSample(sample);
    EXPECT_THAT(rig.listen(100), Each(0));
}

TEST(Mixer, ListenerMayReplaceItsSampleOrDropItsChannel)
{
    SoundRig rig;
    const auto sample = beep(FAsset::k_streamed);
    rig.channel->setTrackSample(sample);
    rig.channel->addTrackListener([&](const FSample*) {
        rig.channel->setTrackSample(sample);
        rig.channel->addTrackListener([&](const FSample*) { rig.sound().removeChannelEntry(&rig); });
    });
    rig.sound().addChannelEntry(&rig, rig.channel);
    rig.listen(800);
    const FWeakHandle<FSoundChannel> watch = std::exchange(rig.channel, nullptr);
    EXPECT_THAT(rig.listen(100), testing::Contains(testing::Gt(10000)));
    rig.listen(400);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(sample->isReady());
}

TEST(Mixer, AChannelIsKeptOnceUnderItsKey)
{
    SoundRig rig;
    const auto other = rig.sound().createChannel();
    int key = 0, otherKey = 0;
    rig.sound().addChannelEntry(&key, rig.channel);
    rig.sound().addChannelEntry(&key, other);
    EXPECT_EQ(rig.channel.use_count(), 2);
    EXPECT_EQ(other.use_count(), 1);
    rig.sound().removeChannelEntry(&otherKey);
    EXPECT_EQ(rig.channel.use_count(), 2);
    rig.sound().removeChannelEntry(&key);
    EXPECT_EQ(rig.channel.use_count(), 1);

    rig.sound().addChannelEntry(&key, rig.channel);
    rig.sound().addChannelEntry(&otherKey, other);
    rig.sound().clearChannelEntries();
    EXPECT_EQ(rig.channel.use_count() + other.use_count(), 2);
}

TEST(Mixer, StreamPlaysOnOneTrackAtATime)
{
    SoundRig rig;
    const auto sample = beep(FAsset::k_streamed);
    sample->setId(77);
    const auto other = rig.sound().createChannel();
    rig.channel->setTrackSample(sample);
    rig.channel->setTrackSample(sample);
    EXPECT_THAT([&] { other->setTrackSample(sample); }, failsWith("Audio Stream already reserved for asset ID 77"));
    rig.listen(600);
    other->setTrackSample(sample);
    EXPECT_THAT(rig.listen(100), testing::Contains(testing::Gt(10000)));
}

TEST(Mixer, EmptyLoopingStreamEnds)
{
    SoundRig rig;
    const Bytes file = GWSample::write({.loop = FSampleFormat::Loop()}, {});
    EXPECT_LT(timeToEnd(rig, rig.sampleOf("empty.gwsample", file, FAsset::k_streamed)), 40);
}

TEST(Mixer, KeepsTimePastThirtyTwoBits)
{
    SoundRig rig{TestContext::Options()};
    constexpr int day = 28 * 3600 * 1000;
    rig.advance(day, day);
    EXPECT_NEAR(timeToEnd(rig, beep(0)), 520, 20);
}

TEST(Mixer, WhatFollowsASoundIsSilenceHoweverLongThePass)
{
    // A pass over the whole queue with nothing playing leaves the output marked silent, over the frames of the
    // sound before it.
    SoundRig rig;
    rig.channel->setTrackSample(constant(3201));
    EXPECT_THAT(rig.listen(100), Each(3000));
    rig.channel->setTrackSample(nullptr);
    rig.advance(200, 200);
    const Pcm after = rig.listen(100);
    EXPECT_EQ(after.size(), 13230u);
    EXPECT_THAT(after, Each(0));
    EXPECT_THAT(rig.right(), Each(0));
}

TEST(Mixer, ASoundThatNoTrackPlaysLetsItsFramesGo)
{
    SoundRig rig;
    const auto sample = beep(0);
    rig.channel->setTrackSample(sample);
    EXPECT_NE(sample->wholeBuffer(), nullptr);
    rig.channel->setTrackSample(nullptr);
    EXPECT_EQ(sample->wholeBuffer(), nullptr);
    rig.channel->setTrackSample(sample);
    EXPECT_NE(sample->wholeBuffer(), nullptr);
}

TEST(Mixer, AfterAStallTheSoundGoesOnWhereItWasWithItsLeadRefilled)
{
    // So long as the device has had nothing to play, no sound is lost: it is only heard later.
    Pcm counting(3 * 44100);
    for (std::size_t frame = 0; frame < counting.size(); ++frame)
        counting[frame] = static_cast<std::int16_t>(frame % 20000 + 1);
    const auto play = [&](int stallMs) {
        auto device = std::make_unique<QueueingDevice>();
        QueueingDevice& heard = *device;
        SoundRig rig({.preparePlatform = [&](auto& machine) { machine.sound = std::move(device); }});
        rig.channel->setTrackSample(makeSample(counting));
        rig.advance(200, 50);
        rig.advance(stallMs, stallMs);
        EXPECT_EQ(heard.queued() - heard.framesPlayed(), 6615) << stallMs;
        rig.advance(1000, 50);
        EXPECT_EQ(heard.queued() - heard.framesPlayed(), 6615) << stallMs;
        return heard.left;
    };
    const Pcm straight = play(50);
    const Pcm stalled = play(1000);
    ASSERT_GT(stalled.size(), 40000u);
    EXPECT_EQ(largestDifference(straight, Pcm(stalled.begin(), stalled.begin() + 40000)), 0);
}

TEST(Mixer, OutputOpensWhenTheModuleStarts)
{
    TestContext context;
    addSoundModules(context);
    EXPECT_EQ(service<FSoundModule>().getOutput(), nullptr);
    context.startModules();
    EXPECT_NE(service<FSoundModule>().getOutput(), nullptr);
    EXPECT_EQ(FSoundModule::outputMilliseconds(), 150);
}

TEST(Mixer, DeviceThatRefusesSoundIsAFailure)
{
    EXPECT_THAT([] { SoundRig rig(withDevice(true)); }, failsWith("problem initializing the sound driver"));
}

} // namespace
