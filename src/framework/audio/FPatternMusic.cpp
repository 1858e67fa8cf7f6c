#include "framework/audio/FPatternMusic.h"

#include "framework/audio/FAudioBuffer.h"
#include "framework/audio/FSequencerState.h"
#include "framework/core/FDebug.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

void takeJump(FSequencerState& state)
{
    if (state.jumpTarget >= 0) {
        state.order = std::exchange(state.jumpTarget, -1);
        state.row = 0;
    }
}

} // namespace

FPatternMusic::Instrument::Instrument(FHandle<FSample> used) : sample(std::move(used))
{
    sample->acquireLoad();
}

FPatternMusic::Instrument::~Instrument()
{
    sample->releaseLoad();
}

FPatternMusic::FPatternMusic(Song song, FMixLock& lock)
    : m_lock(lock),
      m_channels(song.channels),
      m_rowMs(song.rowMs),
      m_patterns(std::move(song.patterns)),
      m_order(std::move(song.order))
{
    FDebug::check(song.instruments.size() <= std::numeric_limits<std::uint8_t>::max(), "Too many instruments");
    for (FHandle<FSample>& sample : song.instruments) {
        FDebug::check(sample != nullptr, "An instrument without a sample");
        m_instruments.emplace_back(std::move(sample));
    }
    FDebug::check(m_channels > 0 && m_rowMs > 0, "A song needs channels and rows that last");
    for (const Pattern& pattern : m_patterns) {
        FDebug::check(!pattern.empty(), "A pattern without rows");
        for (const Row& row : pattern) {
            for (const Note& note : row) {
                FDebug::check(note.channel >= 0 && note.channel < m_channels, "A note on no channel");
                FDebug::check(note.instrument >= 0 && note.instrument <= std::ssize(m_instruments),
                              "A note of no instrument");
            }
        }
    }
    for (const int pattern : m_order)
        FDebug::check(pattern >= 0 && pattern < std::ssize(m_patterns), "An order of no pattern");
    markLoaded();
}

void FPatternMusic::attach(FMixContext& context)
{
    FSequencerState& state = FSequencerState::ensure(context);
    for (int channel = 0; channel < m_channels; ++channel)
        state.channels->addTrack();
    state.instruments.resize(m_channels);
    state.channels->attach(context);
}

void FPatternMusic::mix(FMixContext& context)
{
    FSequencerState& state = *context.sequencer;
    FAudioBuffer& output = context.find(&FMixContext::output);
    // The context's own range and clock are those of the piece between two row starts.
    FMixRange& range = context.parent->find(&FMixContext::range);
    const FAudioClock& clock = context.parent->find(&FMixContext::clock);
    while (range.remaining() > 0) {
        if (state.frame == 0 && !beginRow(state))
            return output.finishSilent(range);
        // A faster tempo may have left the row shorter than what it has played.
        const int frames = rowFrames(state, output.sampleRate());
        if (const int piece = std::min(range.remaining(), frames - state.frame); piece > 0) {
            context.range = makeHandle<FMixRange>(FMixRange{.start = range.next(), .count = piece});
            // So that a channel's position listeners hear when its piece is heard.
            context.clock = makeHandle<FAudioClock>(clock.count + range.next(), clock.timeOfFrame);
            state.channels->mix(context);
            range.done += piece;
            state.frame += piece;
        }
        if (state.frame < frames)
            continue;
        state.frame = 0;
        if (++state.row == std::ssize(m_patterns[m_order[state.order]])) {
            state.row = 0;
            ++state.order;
        }
    }
}

bool FPatternMusic::beginRow(FSequencerState& state) const
{
    takeJump(state);
    if (state.order >= std::ssize(m_order)) {
        state.endListeners.notifyListeners();
        takeJump(state);
        if (state.order >= std::ssize(m_order))
            return false;
    }
    for (const Note& note : m_patterns[m_order[state.order]][state.row])
        strike(state, note);
    state.rowListeners.notifyListeners(state.order, state.row);
    return true;
}

void FPatternMusic::strike(FSequencerState& state, const Note& note) const
{
    std::uint8_t& instrument = state.instruments[note.channel];
    if (note.instrument > 0)
        instrument = static_cast<std::uint8_t>(note.instrument);
    if (instrument == 0)
        return;
    FAudioGroupEntry& entry = *state.channels->entry(note.channel);
    FAudioGroup::setSource(entry, m_instruments[instrument - 1].sample, m_lock);
    entry.track.voice()->note = note.note;
}

int FPatternMusic::rowFrames(const FSequencerState& state, int sampleRate) const
{
    // A tempo of 0 or less holds the row, and the notes ring on.
    if (!(state.tempo > 0))
        return std::numeric_limits<int>::max();
    const double frames = static_cast<double>(sampleRate) * m_rowMs / 1000 / state.tempo;
    return static_cast<int>(std::clamp(frames, 1.0, static_cast<double>(std::numeric_limits<int>::max())));
}
