#pragma once

#include "contentc/sound/Band.h"
#include "contentc/sound/Bars.h"
#include "contentc/sound/Chord.h"
#include "framework/audio/FSampleDecoder.h"

namespace contentc {

/// Turns the musical lines of a sound into notes. `play` is written out. `comp`, `bass` and `drums` are patterns,
/// which repeat for as long as the `chords` last, take their notes from them, and rest where they do.
class Score final {
public:
    explicit Score(const Node& sound);

    static bool reads(const Node& line);
    bool isEmpty() const { return m_length == 0; }

    /// One part, and one more for each instrument of `harmony=`.
    std::vector<Part> parts(const Node& line) const;
    /// In frames. The parts play on a little past their end, and the loop starts that much after its bar: by then
    /// the same notes are ringing the first time round as on every later one.
    std::optional<FSampleFormat::Loop> loop() const;

private:
    struct Change {
        double start;
        double end;
        Chord chord;
    };
    /// The keys of one step.
    struct Hit {
        Step step;
        std::vector<int> keys;
    };
    using Hits = std::vector<Hit>;

    /// The line's bars, at each bar of `from=`.
    std::vector<Step> written(const Node& line) const;
    /// The line's bars over and over, between `from=` and `to=`.
    std::vector<Step> repeated(const Node& line) const;
    const Change* changeAt(double beat) const;
    /// A step off the beat looks ahead to the next beat's chord, if it is held until then or is told to.
    const Change* changeFor(const Step& step, bool alwaysAhead) const;

    std::vector<Part> melody(const Node& line) const;
    Hits comp(const Node& line) const;
    Hits bass(const Node& line) const;
    Hits drums(const Node& line) const;
    int walk(const Step& step, const Change& change, int last, int& direction) const;

    Part toPart(const Instrument& instrument, const Hits& hits, const Node& line) const;
    int frameOf(double beat, bool swung) const;

    int m_beatsPerBar;
    int m_framesPerBeat;
    double m_swing;
    int m_transpose;
    std::vector<Change> m_chart;
    /// In beats.
    double m_length = 0;
    std::optional<double> m_loopStart;
};

} // namespace contentc
