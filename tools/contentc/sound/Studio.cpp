#include "contentc/sound/Studio.h"

#include "contentc/sound/Band.h"
#include "contentc/sound/Crowd.h"
#include "contentc/sound/Score.h"
#include "contentc/sound/Synthesis.h"

#include <algorithm>
#include <cmath>

namespace contentc {
namespace {

/// Leaves room for what the encoders add to a peak.
constexpr double k_ceiling = -3;
/// A cycle starts after this much sound, by when the room is full of it.
constexpr double k_cycleRunUp = 2;

struct Generator {
    std::string_view keyword;
    Wave (*make)(Layer&);
};

constexpr Generator k_generators[] = {
    {"tone", makeTone}, {"noise", makeNoise}, {"claps", makeClaps}, {"voices", makeVoices}, {"babble", makeBabble},
};

class Studio final {
public:
    explicit Studio(const Node& sound)
        : m_sound(sound), m_score(sound), m_cycle(sound.numberOption("cycle", 0)), m_music(sound.keyword == "music")
    {
    }

    Recording record()
    {
        for (const Node& line : m_sound.children) {
            if (Score::reads(line))
                addPart(line);
            else
                addSynthesis(line);
        }
        if (m_mix.peak() == 0)
            m_sound.fail("this sound is silent");
        return master();
    }

private:
    void addPart(const Node& line)
    {
        for (const Part& part : m_score.parts(line))
            addLayer(line, perform(part), part.gain, part.pan);
    }

    void addSynthesis(const Node& line)
    {
        const auto generator = std::ranges::find(k_generators, line.keyword, &Generator::keyword);
        if (generator == std::end(k_generators))
            line.fail("a sound cannot have a '{}' line", line.keyword);
        Layer layer{.line = line,
                    .seconds = line.numberOption("length", m_cycle > 0 ? m_cycle + k_cycleRunUp : 1),
                    .pitch = std::exp2(m_sound.numberOption("transpose", 0) / 12),
                    .dice = Dice(++m_seed)};
        if (layer.seconds <= 0)
            line.fail("the length must be above 0");
        addLayer(line, generator->make(layer));
    }

    /// Every layer is first made equally loud, so a gain means the same whatever the instrument.
    void addLayer(const Node& line, Wave wave, double gain = 0, double pan = 0)
    {
        applyShape(wave, line);
        wave.setLoudness(gain + line.numberOption("gain", 0));
        for (const double seconds : numbers(line, "at", {0})) {
            if (seconds < 0)
                line.fail("a layer cannot start before the sound");
            m_mix.add(wave, m_mix.framesIn(seconds), 1, pan + line.numberOption("pan", 0));
        }
    }

    Recording master()
    {
        const int channels = m_sound.integerOption("channels", m_music ? 2 : 1);
        if (channels != 1 && channels != 2)
            m_sound.fail("a sound has 1 or 2 channels");
        addRoom(m_mix, m_sound.numberOption("room", m_score.isEmpty() ? 0 : 0.3));
        keepBand(m_mix, 30, 15000);
        if (channels == 1)
            m_mix.foldToMono();
        m_mix.setLoudness(m_sound.numberOption("level", m_music ? -19 : -18));
        m_mix.limit(k_ceiling);

        std::optional<FSampleFormat::Loop> loop = m_score.loop();
        if (loop) {
            m_mix.closeLoop(loop->start, loop->length, Wave::Join::k_alike);
        } else if (m_cycle > 0) {
            // An encoder is at its worst on a file's first frames, so those stay outside the loop.
            loop = {m_mix.framesIn(0.1), m_mix.framesIn(m_cycle)};
            m_mix.closeLoop(m_mix.framesIn(k_cycleRunUp), loop->length, Wave::Join::k_unlike);
            m_mix.dropStart(m_mix.framesIn(k_cycleRunUp) - loop->start);
        } else {
            m_mix.trimEnd(-50);
        }
        return {std::move(m_mix), channels, loop};
    }

    const Node& m_sound;
    const Score m_score;
    const double m_cycle;
    const bool m_music;
    Wave m_mix;
    std::uint32_t m_seed = 0;
};

} // namespace

Recording record(const Node& sound)
{
    return Studio(sound).record();
}

} // namespace contentc
