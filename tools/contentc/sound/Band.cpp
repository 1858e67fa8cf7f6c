#include "contentc/sound/Band.h"

#include "contentc/sound/Filters.h"
#include "framework/core/FDebug.h"
#include "framework/core/FString.h"

#include <fluidsynth.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>

namespace contentc {
namespace {

constexpr int k_drumBank = 128;
constexpr int k_noBend = 8192;

constexpr Instrument k_instruments[] = {
    {"piano", 0},      {"celesta", 8},   {"glockenspiel", 9}, {"vibes", 11},       {"marimba", 12},
    {"xylophone", 13}, {"bells", 14},    {"organ", 16},       {"nylonGuitar", 24}, {"guitar", 26},
    {"bass", 32},      {"tremolo", 44},  {"pizzicato", 45},   {"harp", 46},        {"timpani", 47},
    {"strings", 48},   {"trumpet", 56},  {"trombone", 57},    {"tuba", 58},        {"mutedTrumpet", 59, 0, 2600},
    {"horn", 60},      {"brass", 61},    {"alto", 65},        {"tenor", 66},       {"baritone", 67},
    {"bassoon", 70},   {"clarinet", 71}, {"flute", 73},       {"whistle", 78},     {"woodblock", 115},
    {"applause", 126},
};

constexpr Instrument k_drumKits[] = {{"sticks", 32, k_drumBank}, {"brushes", 40, k_drumBank}};

struct Drum {
    std::string_view name;
    int key;
};

constexpr Drum k_drums[] = {
    {"kick", 36},  {"rim", 37},   {"snare", 38},  {"slap", 39},  {"swirl", 40},      {"hat", 42},      {"floor", 43},
    {"pedal", 44}, {"tom", 47},   {"crash", 49},  {"ride", 51},  {"tambourine", 54}, {"splash", 55},   {"cowbell", 56},
    {"bongo", 60}, {"conga", 64}, {"shaker", 70}, {"clave", 75}, {"block", 76},      {"lowBlock", 77}, {"triangle", 81},
};

template <class Entry, std::size_t Size>
const Entry& findNamed(const Entry (&table)[Size], std::string_view name, const Location& where)
{
    std::string known;
    for (const Entry& entry : table) {
        if (entry.name == name)
            return entry;
        known += fmt::format(" {}", entry.name);
    }
    where.fail("'{}' is none of:{}", name, known);
}

class Synthesiser final {
public:
    explicit Synthesiser(const Instrument& instrument)
    {
        // The library's set-up is not safe on two threads at once.
        static std::mutex mutex;
        std::unique_lock lock(mutex);
        m_settings.reset(new_fluid_settings());
        fluid_settings_setnum(m_settings.get(), "synth.sample-rate", Wave::k_rate);
        fluid_settings_setint(m_settings.get(), "synth.reverb.active", 0);
        fluid_settings_setint(m_settings.get(), "synth.chorus.active", 0);
        fluid_settings_setint(m_settings.get(), "synth.lock-memory", 0);
        // Unpacking the whole font takes far longer than playing a tune.
        fluid_settings_setint(m_settings.get(), "synth.dynamic-sample-loading", 1);
        m_synth.reset(new_fluid_synth(m_settings.get()));
        lock.unlock();

        const int font = fluid_synth_sfload(get(), k_soundFont, 0);
        if (font == FLUID_FAILED ||
            fluid_synth_program_select(get(), 0, font, instrument.bank, instrument.program) != FLUID_OK)
            FDebug::Failure().raise("Could not load program {} of {}", instrument.program, k_soundFont);
        fluid_synth_pitch_wheel_sens(get(), 0, 7);
    }

    fluid_synth_t* get() const { return m_synth.get(); }

    void playUntil(Wave& wave, int frame)
    {
        const int from = wave.frames();
        wave.resize(frame);
        fluid_synth_write_float(get(), frame - from, wave.left.data(), from, 1, wave.right.data(), from, 1);
    }

private:
    std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> m_settings{nullptr, delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)> m_synth{nullptr, delete_fluid_synth};
};

/// Those of the same frame happen in the order of their adding.
using Events = std::multimap<int, std::function<void(fluid_synth_t*)>>;

void addFall(Events& events, const Note& note)
{
    constexpr int steps = 32;
    const int length = std::min(note.length / 2, Wave::k_rate / 3);
    for (int step = 1; step <= steps; ++step) {
        const int bend = k_noBend - k_noBend * step * step / (steps * steps);
        events.emplace(note.start + note.length - length + length * step / steps,
                       [bend](fluid_synth_t* synth) { fluid_synth_pitch_bend(synth, 0, bend); });
    }
}

Events eventsOf(const Part& part)
{
    Events events;
    for (const Note& note : part.notes) {
        events.emplace(note.start + note.length,
                       [note](fluid_synth_t* synth) { fluid_synth_noteoff(synth, 0, note.key); });
        if (note.fall)
            addFall(events, note);
    }
    for (const Note& note : part.notes) {
        events.emplace(note.start, [note](fluid_synth_t* synth) {
            fluid_synth_pitch_bend(synth, 0, k_noBend);
            fluid_synth_noteon(synth, 0, note.key, note.velocity);
        });
    }
    return events;
}

} // namespace

Instrument findInstrument(std::string_view name, const Location& where)
{
    if (const std::optional<int> program = FString::parse<int>(name))
        return {.program = *program};
    return findNamed(k_instruments, name, where);
}

Instrument findDrumKit(std::string_view name, const Location& where)
{
    return findNamed(k_drumKits, name, where);
}

int findDrumKey(std::string_view name, const Location& where)
{
    return findNamed(k_drums, name, where).key;
}

Wave perform(const Part& part)
{
    constexpr double ringSeconds = 2.5;
    Synthesiser synthesiser(part.instrument);
    Wave wave;
    for (const auto& [frame, event] : eventsOf(part)) {
        synthesiser.playUntil(wave, frame);
        event(synthesiser.get());
    }
    synthesiser.playUntil(wave, wave.frames() + wave.framesIn(ringSeconds));
    wave.trimEnd(-60);
    if (part.instrument.brightest > 0)
        keepBand(wave, 30, part.instrument.brightest);
    return wave;
}

} // namespace contentc
