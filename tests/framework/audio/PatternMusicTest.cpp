#include "framework/audio/FMixLock.h"
#include "framework/audio/FPatternMusic.h"
#include "framework/audio/FSequencerState.h"
#include "framework/audio/GWSampleFormat.h"
#include "framework/audio/SoundRig.h"
#include "support/Failures.h"

namespace {

using testing::Each;
using testing::ElementsAre;

/// Rows of 441 frames.
constexpr int k_rowMs = 10;
constexpr int k_rowFrames = 441;

FHandle<FSample> constant(std::int16_t value)
{
    return makeSample(Pcm(100, value), {.loop = FSampleFormat::Loop()});
}

/// Plays music on a track of the master group.
struct MusicRig : SoundRig {
    explicit MusicRig(FPatternMusic::Song song)
        : music(makeHandle<FPatternMusic>(std::move(song), sound().getMixLock())),
          entry(sound().getMixLock().masterGroup()->addTrack())
    {
        FAudioGroup::setSource(*entry, music, sound().getMixLock());
    }

    FSequencerState& state() const { return *entry->track.sequencer(); }
    FAudioGroupEntry& channel(int channel) const { return *state().channels->entry(channel); }

    FHandle<FPatternMusic> music;
    FHandle<FAudioGroupEntry> entry;
};

/// What the output makes of the frames of the voices of one tune's channels: its group and the master group each
/// take a sixteenth off.
int heardAs(std::initializer_list<int> voices)
{
    int group = 0;
    for (const int voice : voices)
        group += voice * 60 * 64 >> 12;
    return group * 60 * 64 >> 12;
}

Pcm frames(const Pcm& heard, std::initializer_list<int> at)
{
    Pcm picked;
    for (const int frame : at)
        picked.push_back(heard[frame]);
    return picked;
}

TEST(PatternMusic, RowsStrikeTheirChannelsAtTheirFrames)
{
    // A voice plays 16384 as 16383, and 8 * i of the ramp as 8 * i - 1. A note without an instrument strikes the
    // channel's last one again, and a note of 60 plays the ramp at twice its speed.
    Pcm ramp;
    for (int i = 0; i < 2000; ++i)
        ramp.push_back(static_cast<std::int16_t>(i * 8));
    const std::vector<FPatternMusic::Row> rows{
        {{.channel = 0, .instrument = 1}},
        {{.channel = 1, .instrument = 2}},
        {{.channel = 0, .instrument = 3}},
        {{.channel = 0, .note = 60}},
        {},
    };
    MusicRig rig({.channels = 2,
                  .rowMs = k_rowMs,
                  .instruments = {constant(16384), constant(8192), makeSample(ramp)},
                  .patterns = {rows},
                  .order = {0}});
    std::vector<std::pair<int, int>> rowsTold;
    std::vector<int> struckMs;
    rig.state().rowListeners.add([&](int order, int row) {
        rowsTold.emplace_back(order, row);
        if (row < 2) {
            rig.channel(row).track.voice()->positionListeners.add([&](auto, int from, int, int ms) {
                if (from == 0)
                    struckMs.push_back(ms);
            });
        }
    });
    int ends = 0;
    rig.state().endListeners.add([&] { ++ends; });

    const Pcm heard = rig.listen(100);
    constexpr int k_row = k_rowFrames;
    EXPECT_THAT(frames(heard, {0, k_row - 1, k_row, 2 * k_row - 1}),
                ElementsAre(heardAs({16383}), heardAs({16383}), heardAs({16383, 8191}), heardAs({16383, 8191})));
    // Past the ramp that takes the last frame of instrument 1 away.
    EXPECT_THAT(frames(heard, {2 * k_row + 40, 3 * k_row - 1}), ElementsAre(heardAs({319, 8191}), 10291));
    EXPECT_THAT(frames(heard, {3 * k_row + 40, 5 * k_row - 1, 5 * k_row}),
                ElementsAre(heardAs({639, 8191}), heardAs({14095, 8191}), 0));
    EXPECT_THAT(std::vector(heard.begin() + 5 * k_row, heard.end()), Each(0));
    EXPECT_THAT(rowsTold,
                ElementsAre(std::pair{0, 0}, std::pair{0, 1}, std::pair{0, 2}, std::pair{0, 3}, std::pair{0, 4}));
    EXPECT_GE(ends, 1);
    // A channel's voice is told the time of the frame where its row began, 10 ms after the first.
    ASSERT_EQ(struckMs.size(), 2u);
    EXPECT_EQ(struckMs[1] - struckMs[0], k_rowMs);
}

TEST(PatternMusic, JumpsWaitForTheRowAndTempoSetsItsLength)
{
    // Row 0 asks for a jump to order 1, which waits for the row to end; the end asks once for order 0 again.
    const std::vector<FPatternMusic::Row> first{{{.instrument = 1}}, {{.instrument = 2}}};
    const std::vector<FPatternMusic::Row> second{{{.instrument = 3}}};
    MusicRig rig({.rowMs = k_rowMs,
                  .instruments = {constant(16384), constant(8192), constant(4096)},
                  .patterns = {first, second},
                  .order = {0, 1}});
    std::vector<std::pair<int, int>> rowsTold;
    rig.state().rowListeners.add([&](int order, int row) {
        rowsTold.emplace_back(order, row);
        if (order == 0)
            rig.state().jumpTarget = 1;
    });
    int ends = 0;
    rig.state().endListeners.add([&] {
        if (++ends == 1)
            rig.state().jumpTarget = 0;
    });
    const int one = heardAs({16383});
    const int three = heardAs({4095});

    Pcm heard = rig.listen(100);
    constexpr int k_row = k_rowFrames;
    EXPECT_THAT(frames(heard, {k_row - 1, k_row + 40, 2 * k_row + 40, 4 * k_row - 1, 4 * k_row}),
                ElementsAre(one, three, one, three, 0));
    EXPECT_THAT(rowsTold, ElementsAre(std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 0}, std::pair{1, 0}));
    // An ended tune is silent, and says so at every pass.
    EXPECT_THAT(rig.listen(100), Each(0));
    EXPECT_GT(ends, 2);

    struct Case {
        float tempo;
        int rowEnd;
    };
    // Twice as fast, then held; and a tempo that leaves the row shorter than what it has played ends it at once.
    for (const auto& [tempo, rowEnd] : {Case{2, 220}, Case{0, 4410}, Case{1, 0}}) {
        {
            const std::lock_guard guard(rig.sound().getMixLock());
            rig.state().tempo = tempo;
            if (tempo != 1)
                rig.state().jumpTarget = 0;
        }
        heard = rig.listen(100);
        if (rowEnd > 0) {
            EXPECT_THAT(frames(heard, {40, rowEnd - 1}), ElementsAre(one, one)) << tempo;
        }
        if (rowEnd < 4410) {
            EXPECT_EQ(heard[rowEnd + 40], three) << tempo;
        }
    }
}

TEST(PatternMusic, EachPlayingHasAStateOfItsOwn)
{
    MusicRig rig({.channels = 3, .instruments = {constant(16384)}, .patterns = {{{}}}, .order = {0}});
    const FSequencerState& state = rig.state();
    EXPECT_EQ(state.order, 0);
    EXPECT_EQ(state.row, 0);
    EXPECT_EQ(state.frame, 0);
    EXPECT_EQ(state.jumpTarget, -1);
    EXPECT_EQ(state.tempo, 1.0f);
    EXPECT_THAT(state.instruments, ElementsAre(0, 0, 0));
    EXPECT_TRUE(state.rowListeners.empty() && state.endListeners.empty());
    EXPECT_TRUE(state.channels->entry(2) && !state.channels->entry(3));

    // A second track of the same tune starts it again, and leaves the first where it was.
    rig.listen(200);
    const auto again = rig.sound().getMixLock().masterGroup()->addTrack();
    FAudioGroup::setSource(*again, rig.music, rig.sound().getMixLock());
    EXPECT_NE(again->track.sequencer(), &state);
    EXPECT_NE(again->track.sequencer()->channels, state.channels);
    EXPECT_EQ(again->track.sequencer()->order, 0);
    EXPECT_EQ(state.order, 1);

    // A new state takes the place of the context's own and leaves its parent's and its holders' alone.
    FMixContext parent;
    FMixContext child{.parent = &parent};
    FSequencerState& parentState = FSequencerState::ensure(parent);
    parentState.jumpTarget = 3;
    FSequencerState& childState = FSequencerState::ensure(child);
    EXPECT_NE(&childState, &parentState);
    EXPECT_EQ(&child.find(&FMixContext::sequencer), &childState);
    const FHandle<FSequencerState> held = child.sequencer;
    held->row = 5;
    FSequencerState::ensure(child);
    EXPECT_NE(child.sequencer, held);
    EXPECT_EQ(child.sequencer->row, 0);
    EXPECT_EQ(held->row, 5);
    EXPECT_EQ(parent.sequencer->jumpTarget, 3);
}

TEST(PatternMusic, SongThatNamesWhatItLacksIsAFailureAndLetsItsInstrumentsGo)
{
    SoundRig rig;
    const auto instrument = SoundRig::sampleOf("note.gwsample", GWSample::write({}, Pcm(100, 5000)));
    const auto song = [&](std::vector<FPatternMusic::Row> rows, std::vector<int> order = {0}) {
        return FPatternMusic::Song{.channels = 2, .instruments = {instrument}, .patterns = {rows}, .order = order};
    };
    struct Case {
        FPatternMusic::Song song;
        std::string failure;
    };
    FPatternMusic::Song tooMany = song({{}});
    tooMany.instruments.resize(256, instrument);
    FPatternMusic::Song unsounded = song({{}});
    unsounded.instruments.push_back(nullptr);
    FPatternMusic::Song silent = song({{}});
    silent.channels = 0;
    std::vector<Case> cases{
        {song({{{.channel = 2}}}), "A note on no channel"},
        {song({{{.channel = -1}}}), "A note on no channel"},
        {song({{{.instrument = 2}}}), "A note of no instrument"},
        {song({{}}, {0, 1}), "An order of no pattern"},
        {song({}), "A pattern without rows"},
        {std::move(unsounded), "An instrument without a sample"},
        {std::move(silent), "A song needs channels"},
        {std::move(tooMany), "Too many instruments"},
    };
    for (auto& [bad, failure] : cases) {
        const long others = instrument.use_count() - std::ranges::count(bad.instruments, instrument);
        EXPECT_THAT([&] { FPatternMusic(std::move(bad), rig.sound().getMixLock()); }, failsWith(failure));
        EXPECT_EQ(instrument.use_count(), others) << failure;
        EXPECT_FALSE(instrument->isReady()) << failure;
    }

    cases.clear();
    // A good one loads its instruments, and keeps them loaded until it goes.
    auto music = makeHandle<FPatternMusic>(song({{{.instrument = 1}}}), rig.sound().getMixLock());
    EXPECT_TRUE(instrument->isReady());
    music.reset();
    EXPECT_FALSE(instrument->isReady());
    EXPECT_EQ(instrument.use_count(), 1);
}

} // namespace
