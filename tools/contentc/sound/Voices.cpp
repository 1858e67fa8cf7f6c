#include "contentc/sound/Voices.h"

#include "contentc/sound/Filters.h"
#include "framework/core/FString.h"
#include "framework/files/ByteReader.h"
#include "platform/Process.h"

#include <cmath>

namespace contentc {
namespace {

constexpr double k_speechLevel = -16;
constexpr double k_speechCeiling = -4.5;

constexpr Speaker k_speakers[] = {
    {"host", "rms", 0.92, "fr+m3", 46},
    {"announcer", "awb", 1.02, "fr+m1", 52},
    {"woman", "slt", 1.0, "fr+f2", 50},
};

using Replacement = std::pair<std::string_view, std::string_view>;

constexpr Replacement k_punctuation[] = {
    {"\n", " "}, {"\u00a0", " "}, {"\u202f", " "}, {"’", "'"},   {"‘", "'"},  {"“", ""},     {"”", ""},     {"«", ""},
    {"»", ""},   {"\"", ""},      {"…", "."},      {"...", "."}, {"—", ", "}, {" – ", ", "}, {" - ", ", "},
};

/// Flite reads ASCII only.
constexpr Replacement k_english[] = {
    {"¢", " cents"}, {"×", " by "}, {"°", " degrees "}, {"½", " and a half"}, {"–", " to "}, {"&", " and "},
    {"é", "e"},      {"è", "e"},    {"ê", "e"},         {"à", "a"},           {"â", "a"},    {"ç", "c"},
    {"î", "i"},      {"ï", "i"},    {"ô", "o"},         {"ñ", "n"},           {"ü", "u"},    {"É", "E"},
};

constexpr Replacement k_french[] = {{"×", " par "}, {"–", " à "}, {"&", " et "}, {"¢", " cents"}};

std::string replaced(std::string text, std::span<const Replacement> replacements)
{
    for (const auto& [sign, words] : replacements)
        text = FString::replaceAll(std::move(text), sign, words);
    return text;
}

/// The synthesisers keep state from one text to the next and cannot share a process between threads. A process
/// for each text makes them both repeatable and parallel.
std::vector<std::string> commandFor(const std::string& text, const Speaker& speaker, Language language)
{
    if (language == Language::k_french) {
        return {k_frenchSynthesiser,
                "-v",
                std::string(speaker.french),
                "-p",
                std::to_string(speaker.pitch),
                "-s",
                "152",
                "-a",
                "70",
                "--stdout",
                "--",
                text};
    }
    return {k_englishSynthesiser,
            "-voice",
            std::string(speaker.english),
            "--setf",
            fmt::format("duration_stretch={}", speaker.stretch),
            "-t",
            text,
            "-o",
            "/dev/stdout"};
}

/// Both write the plain 44-byte header of a 16-bit mono WAV file; its sizes mean nothing in a pipe.
Wave readWav(ByteView file)
{
    LittleEndianReader reader(file);
    reader.seek(24);
    const int rate = reader.readInt();
    reader.seek(44);
    Signal signal(reader.remaining() / 2);
    for (float& sample : signal)
        sample = static_cast<float>(reader.readShort()) / 32768;
    return Wave::mono(std::move(signal), rate);
}

} // namespace

std::span<const Speaker> speakers()
{
    return k_speakers;
}

const Speaker& findSpeaker(std::string_view name, const Location& where)
{
    const auto found = std::ranges::find(k_speakers, name, &Speaker::name);
    if (found == std::end(k_speakers))
        where.fail("'{}' has no voice; there are host, announcer and woman", name);
    return *found;
}

std::string pronounceable(std::string_view text, Language language)
{
    std::string plain = replaced(std::string(text), k_punctuation);
    if (language == Language::k_french)
        return replaced(std::move(plain), k_french);
    plain = replaced(std::move(plain), k_english);
    std::erase_if(plain, [](unsigned char byte) { return byte > 127; });
    return plain;
}

Wave speak(std::string_view text, const Speaker& speaker, Language language, const Location& where)
{
    const std::vector<std::string> command = commandFor(pronounceable(text, language), speaker, language);
    const std::optional<std::string> file = platform::runProgram(command);
    if (!file)
        where.fail("could not run {}; scripts/setup installs it", command.front());

    Wave wave = readWav(asBytes(*file));
    if (wave.peak() < fromDecibels(-40))
        where.fail("there is nothing to say in \"{}\"", text);
    keepBand(wave, 70, wave.rate);
    wave.trimStart(-46);
    wave.trimEnd(-46);
    // The limiter takes more off a voice with sharp peaks, and the French one has more of them: a few rounds bring
    // every line back to the one level, so that the host sounds as loud over the music in both languages.
    double aim = k_speechLevel;
    for (int round = 0; round < 6; ++round) {
        wave.setLoudness(aim);
        wave.limit(k_speechCeiling);
        const double shortfall = k_speechLevel - 20 * std::log10(wave.loudness());
        if (std::abs(shortfall) < 0.2)
            break;
        aim += shortfall;
    }
    return wave;
}

} // namespace contentc
