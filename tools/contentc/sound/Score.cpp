#include "contentc/sound/Score.h"

#include "contentc/sound/Layer.h"
#include "framework/core/FString.h"

#include <algorithm>
#include <cmath>

namespace contentc {
namespace {

constexpr int k_loopOverlap = 3 * Wave::k_rate;
constexpr int k_lowestBass = 31;
constexpr int k_highestBass = 52;
/// Keeps sums of thirds of a beat from falling just short of the beat.
constexpr double k_instant = 1e-6;

void expectPart(const Node& line, std::string_view ownOptions)
{
    line.expect(1, 1, fmt::format("from legato force {} {}", ownOptions, k_layerOptions));
}

/// The bass's key for a note that lies nearest to the one before.
int nearestBass(int note, int last)
{
    return keyAbove(note, std::clamp(last - 6, k_lowestBass, k_highestBass - 11));
}

std::vector<int> keysOf(const Step& step, int (*findKey)(std::string_view, const Location&))
{
    std::vector<int> keys;
    for (const std::string_view name : FString::split(step.text, '+'))
        keys.push_back(findKey(name, step.where));
    return keys;
}

} // namespace

Score::Score(const Node& sound)
    : m_beatsPerBar(sound.integerOption("beats", 4)),
      m_framesPerBeat(Wave().framesIn(60 / std::clamp(sound.numberOption("bpm", 120), 10.0, 1000.0))),
      m_swing(std::clamp(sound.numberOption("swing", 0.5), 0.5, 0.75)),
      m_transpose(static_cast<int>(sound.numberOption("transpose", 0)))
{
    if (m_beatsPerBar < 1)
        sound.fail("a bar needs at least one beat");
    for (const Node& line : sound.children) {
        if (line.keyword != "chords")
            continue;
        line.expect(0, 0);
        const Bars bars(line, m_beatsPerBar);
        for (const Step& step : bars.steps)
            m_chart.push_back({m_length + step.start, m_length + step.end(), Chord::parse(step.text, step.where)});
        m_length += bars.length;
    }
    for (const Node& line : sound.children) {
        if (line.keyword == "play" || (line.keyword == "drums" && m_chart.empty())) {
            const double lastStart = (std::ranges::max(numbers(line, "from", {1})) - 1) * m_beatsPerBar;
            m_length = std::max(m_length, lastStart + Bars(line, m_beatsPerBar).length);
        }
    }
    if (sound.findOption("loop")) {
        m_loopStart = (sound.integerOption("loop", 1) - 1) * m_beatsPerBar;
        if (*m_loopStart < 0 || *m_loopStart >= m_length)
            sound.fail("there is no bar {} to loop from", sound.option("loop"));
    }
}

bool Score::reads(const Node& line)
{
    return listHolds("chords play comp bass drums", line.keyword);
}

std::vector<Part> Score::parts(const Node& line) const
{
    if (line.keyword == "chords")
        return {};
    if (line.keyword == "play")
        return melody(line);
    expectPart(line, line.keyword == "comp" ? "to lowest" : "to");
    if (line.keyword == "drums")
        return {toPart(findDrumKit(line.word(0), line.where), drums(line), line)};
    return {toPart(findInstrument(line.word(0), line.where), line.keyword == "comp" ? comp(line) : bass(line), line)};
}

std::optional<FSampleFormat::Loop> Score::loop() const
{
    if (!m_loopStart)
        return std::nullopt;
    const int start = frameOf(*m_loopStart, false);
    return FSampleFormat::Loop{start + k_loopOverlap, frameOf(m_length, false) - start};
}

std::vector<Step> Score::written(const Node& line) const
{
    const Bars bars(line, m_beatsPerBar);
    std::vector<Step> steps;
    for (const double bar : numbers(line, "from", {1})) {
        if (bar < 1)
            line.fail("the first bar is 1");
        for (Step step : bars.steps) {
            step.start += (bar - 1) * m_beatsPerBar;
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

std::vector<Step> Score::repeated(const Node& line) const
{
    const Bars bars(line, m_beatsPerBar);
    const double end = line.numberOption("to", m_length / m_beatsPerBar) * m_beatsPerBar;
    std::vector<Step> steps;
    double at = (std::max(line.numberOption("from", 1), 1.0) - 1) * m_beatsPerBar;
    while (at < end) {
        for (Step step : bars.steps) {
            step.start += at;
            if (step.start + k_instant < end && (m_chart.empty() || changeAt(step.start)))
                steps.push_back(std::move(step));
        }
        at += bars.length;
    }
    return steps;
}

const Score::Change* Score::changeAt(double beat) const
{
    beat += k_instant;
    if (m_loopStart && beat >= m_length)
        beat -= m_length - *m_loopStart;
    const auto found = std::ranges::upper_bound(m_chart, beat, {}, &Change::end);
    return found != m_chart.end() && found->start <= beat ? &*found : nullptr;
}

const Score::Change* Score::changeFor(const Step& step, bool alwaysAhead) const
{
    const double nextBeat = std::ceil(step.start - k_instant);
    const Change* ahead = alwaysAhead || step.end() > nextBeat + k_instant ? changeAt(nextBeat) : nullptr;
    if (const Change* change = ahead ? ahead : changeAt(step.start))
        return change;
    step.where.fail("there is no chord for '{}' in bar {}", step.text,
                    static_cast<int>(step.start) / m_beatsPerBar + 1);
}

std::vector<Part> Score::melody(const Node& line) const
{
    expectPart(line, "harmony octave");
    Hits hits;
    for (const Step& step : written(line)) {
        hits.push_back({step, keysOf(step, parseKey)});
        for (int& key : hits.back().keys)
            key += 12 * line.integerOption("octave", 0);
    }
    std::vector<Part> parts{toPart(findInstrument(line.word(0), line.where), hits, line)};

    // Block harmony: each player takes the next note of the chord down. The first keeps a third from the tune.
    for (const std::string& name : line.listOption("harmony")) {
        const int gap = parts.size() == 1 ? 3 : 2;
        for (Hit& hit : hits)
            hit.keys = {changeFor(hit.step, false)->chord.nextKey(std::ranges::min(hit.keys) - gap, -1)};
        parts.push_back(toPart(findInstrument(name, line.where), hits, line));
        parts.back().gain = -6;
        parts.back().pan = parts.size() % 2 == 0 ? -0.4 : 0.4;
    }
    return parts;
}

Score::Hits Score::comp(const Node& line) const
{
    const int lowest = parseKey(line.option("lowest", "f3"), line.where);
    Hits hits;
    for (const Step& step : repeated(line)) {
        std::vector<int> keys = changeFor(step, step.text == "x")->chord.voicing(lowest);
        if (const auto place = FString::parse<std::size_t>(step.text); place && *place >= 1 && *place <= 8) {
            std::ranges::sort(keys);
            keys = {keys[(*place - 1) % keys.size()] + 12 * static_cast<int>((*place - 1) / keys.size())};
        } else if (step.text != "x") {
            step.where.fail("a comp plays x, the chord, or 1 to 8, one of its notes from the bottom");
        }
        hits.push_back({step, keys});
    }
    return hits;
}

Score::Hits Score::bass(const Node& line) const
{
    Hits hits;
    int key = k_lowestBass + 9;
    int direction = 1;
    for (const Step& step : repeated(line)) {
        const Change& change = *changeFor(step, false);
        const Chord& chord = change.chord;
        if (!listHolds("1 3 5 w", step.text))
            step.where.fail("a bass plays 1, 3 or 5 of the chord, or w to walk");
        if (step.text == "1" || step.start <= change.start + k_instant)
            key = nearestBass(chord.bass, key);
        else if (step.text == "w")
            key = walk(step, change, key, direction);
        else
            key = nearestBass(chord.root + (step.text == "3" ? chord.third : chord.fifth), key);
        hits.push_back({step, {key}});
    }
    return hits;
}

/// Along the chord, turning at the ends of the instrument, and on to the next chord from a semitone away.
int Score::walk(const Step& step, const Change& change, int last, int& direction) const
{
    if (const Change* next = changeAt(step.end()); next && next != &change) {
        const int goal = nearestBass(next->chord.bass, last);
        const int approach = goal > last ? goal - 1 : goal + 1;
        return approach != last ? approach : 2 * goal - approach;
    }
    if (last + 5 * direction > k_highestBass || last + 5 * direction < k_lowestBass)
        direction = -direction;
    return change.chord.nextKey(last + 2 * direction, direction);
}

Score::Hits Score::drums(const Node& line) const
{
    Hits hits;
    for (const Step& step : repeated(line)) {
        hits.push_back({step, keysOf(step, findDrumKey)});
        for (int& key : hits.back().keys)
            key -= m_transpose;
    }
    return hits;
}

Part Score::toPart(const Instrument& instrument, const Hits& hits, const Node& line) const
{
    const double legato = std::clamp(line.numberOption("legato", 0.92), 0.05, 1.0);
    const int force = line.integerOption("force", 90);
    const std::optional<FSampleFormat::Loop> cycle = loop();
    // Nobody plays two notes quite alike, or quite on time.
    Dice dice(instrument.program);
    Part part{instrument};
    for (const auto& [step, keys] : hits) {
        const int start = frameOf(step.start, !step.triplet);
        const auto length = static_cast<int>((frameOf(step.end(), !step.triplet) - start) * legato);
        for (const int key : keys) {
            const int velocity = force +
                                 (step.accent  ? 22
                                  : step.ghost ? -30
                                               : 0) +
                                 static_cast<int>(dice.between(-5, 5));
            const int late = start > 0 ? static_cast<int>(dice.between(-150, 150)) : 0;
            Note note{std::max(start + late, 0), std::max(length, 300), key + m_transpose, std::clamp(velocity, 1, 127),
                      step.fall};
            part.notes.push_back(note);
            if (cycle && step.start + k_instant >= *m_loopStart) {
                while ((note.start += cycle->length) < cycle->start + cycle->length)
                    part.notes.push_back(note);
            }
        }
    }
    if (part.notes.empty())
        line.fail("this part never gets to play");
    return part;
}

int Score::frameOf(double beat, bool swung) const
{
    const double whole = std::floor(beat);
    const double share = swung ? along({0, m_swing, 1}, beat - whole) : beat - whole;
    return static_cast<int>(std::lround((whole + share) * m_framesPerBeat));
}

} // namespace contentc
