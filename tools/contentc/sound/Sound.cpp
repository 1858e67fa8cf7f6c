#include "contentc/sound/Sound.h"

#include "contentc/Project.h"
#include "contentc/sound/Studio.h"
#include "contentc/sound/Voices.h"
#include "framework/files/FDigest.h"

#include <algorithm>

namespace contentc {
namespace {

const Nodes& library(Project& project)
{
    return project.sources().library("sounds", &project.kitScope()).nodes;
}

/// Tells apart the files of sounds that have no name of their own, or share one.
std::string shortDigest(std::string_view text)
{
    return hexDigits(FDigest().add(text).final()).substr(0, 12);
}

/// The library's sound, as the line that uses it changes it.
Node fromLibrary(Project& project, const Node& line)
{
    const std::string cue = line.option("cue", line.word(0));
    const Nodes& sounds = library(project);
    const auto found = std::ranges::find(sounds, cue, [](const Node& sound) { return sound.word(0); });
    if (found == sounds.end())
        line.fail("content/sounds has no '{}', and there is no recipe or score under this line", cue);
    Node sound = *found;
    sound.keyword = line.keyword;
    sound.options.insert(sound.options.end(), line.options.begin(), line.options.end());
    return sound;
}

} // namespace

SoundFile planSound(Project& project, const Node& line, const std::string& fileName)
{
    line.expect(1, 1, fmt::format("id cue {}", k_soundOptions));
    Node sound = line.children.empty() ? fromLibrary(project, line) : line;
    std::erase_if(sound.options, [](const Word& option) { return !listHolds(k_soundOptions, option.key); });

    const bool music = sound.keyword == "music";
    const std::string source = sound.fingerprint();
    const std::string name = !fileName.empty() ? fileName
                                               : fmt::format("Sounds/{}-{}.{}", sound.word(0), shortDigest(source),
                                                             music ? "vorbis" : "gwsample");
    project.jobs().add({.name = name, .recipe = "sound 3", .inputs = {source}, .where = sound.where, .run = [=](auto&) {
                            const Recording recording = record(sound);
                            return Output{{name, music ? encodeVorbis(recording) : encodeGWSample(recording)}};
                        }});
    return {name, music};
}

SoundFile planSpeech(Project& project, const Speech& speech)
{
    const Speaker& speaker = findSpeaker(speech.speaker, speech.where);
    const std::string whole = fmt::format("{}\n{}\n{}", speaker.name, speech.words.english, speech.words.french);
    const std::string name =
        speech.fileName.empty() ? fmt::format("Speech/{}.speex", shortDigest(whole)) : speech.fileName;
    for (const Language language : k_languages) {
        const std::string& words = speech.words.in(language);
        if (words.find_first_of("{}") != std::string::npos)
            speech.where.fail("a placeholder cannot be spoken: \"{}\"", words);
        project.jobs().add({.name = name,
                            .recipe = language == Language::k_french ? "French speech 4" : "English speech 4",
                            .inputs = {speech.speaker, words},
                            .where = speech.where,
                            .run = [=, &speaker, where = speech.where](auto&) {
                                const Wave wave = speak(words, speaker, language, where);
                                return Output{{name, encodeSpeex(wave), archiveOf(language)}};
                            }});
    }
    return {name, true};
}

void planSoundLibrary(Project& project)
{
    const Nodes& sounds = library(project);
    for (auto sound = sounds.begin(); sound != sounds.end(); ++sound) {
        if (!listHolds("sound music", sound->keyword))
            sound->fail("expected 'sound' or 'music', not '{}'", sound->keyword);
        if (std::any_of(sounds.begin(), sound, [&](const Node& earlier) { return earlier.word(0) == sound->word(0); }))
            sound->fail("there is already a sound called '{}'", sound->word(0));
        planSound(project, *sound);
    }
}

} // namespace contentc
