#pragma once

#include "framework/audio/FSample.h"
#include "framework/audio/FVoice.h"

#include <deque>
#include <vector>

class FMixLock;
struct FSequencerState;

/// A tune written as patterns of rows, each row striking notes on some of its channels, and played in the order of
/// a list. Every channel is a track of a group of the tune's own, so a note sounds its instrument as any track
/// plays a sample. What one playing has got to is its `FSequencerState`, which `FAudioTrack::sequencer` reaches.
///
/// The order list is played once; its end is announced to the state's end listeners, one of which may set a jump
/// to go on.
class FPatternMusic final : public FAudioSource {
public:
    /// A channel that strikes a note. Instrument 0 is the one that the channel struck last.
    struct Note {
        int channel = 0;
        int note = FVoice::k_ownPitch;
        int instrument = 0;
    };
    using Row = std::vector<Note>;
    using Pattern = std::vector<Row>;

    struct Song {
        int channels = 1;
        /// At tempo 1.
        int rowMs = 125;
        /// Numbered from 1, at most 255 of them.
        std::vector<FHandle<FSample>> instruments;
        std::vector<Pattern> patterns;
        /// Pattern numbers, from 0.
        std::vector<int> order;
    };

    /// Loads the instruments, and keeps them loaded for as long as it lives. A song whose notes or order name
    /// what it does not have is a failure.
    FPatternMusic(Song song, FMixLock& lock);

    void attach(FMixContext& context) override;
    /// Plays the rows that begin in the context's range, splitting it where they do.
    void mix(FMixContext& context) override;

private:
    /// Keeps an instrument loaded.
    class Instrument {
    public:
        explicit Instrument(FHandle<FSample> sample);
        ~Instrument();
        Instrument(const Instrument&) = delete;
        Instrument& operator=(const Instrument&) = delete;

        const FHandle<FSample> sample;
    };

    /// Strikes the notes of the row that the state is at. False once the order list has run out.
    bool beginRow(FSequencerState& state) const;
    void strike(FSequencerState& state, const Note& note) const;
    int rowFrames(const FSequencerState& state, int sampleRate) const;

    FMixLock& m_lock;
    /// A deque, so that an instrument stays where it is while the others are added.
    std::deque<Instrument> m_instruments;
    int m_channels;
    int m_rowMs;
    std::vector<Pattern> m_patterns;
    std::vector<int> m_order;
};
