#include "contentc/sound/Sound.h"

#include "contentc/Project.h"
#include "contentc/build/Archives.h"
#include "contentc/products/ProductCompiler.h"
#include "contentc/sound/Encoders.h"
#include "contentc/sound/Score.h"
#include "contentc/sound/Studio.h"
#include "contentc/sound/Voices.h"
#include "contentc/source/Parser.h"
#include "framework/audio/FAudioBuffer.h"
#include "framework/audio/FSample.h"
#include "framework/audio/FSoundModule.h"
#include "game/model/products/Product.h"
#include "game/model/products/ProductFiles.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace contentc {
namespace {

using testing::ElementsAre;

Node lineOf(std::string_view source)
{
    return parse(source, "test.vlv").front();
}

std::vector<int> keysOf(const Part& part)
{
    std::vector<int> keys;
    for (const Note& note : part.notes)
        keys.push_back(note.key);
    return keys;
}

/// Compiles what a test plans, and loads it as the game would.
class CompiledSound : public testing::Test {
protected:
    CompiledSound()
    {
        addSoundModules(game);
        game.startModules();
        game.home().run("mkdir sounds");
        game.home().write("sounds/a.vlv", "sound beep level=-20\n    tone 441 length=.5\n");
    }

    FHandle<FSample> load(const SoundFile& file, Archive archive = Archive::k_main)
    {
        buildArchives(project.jobs(), JobCache(game.home().path("cache")), {}, game.home().path());
        service<FFileModule>().mountArchive(game.home().path(archiveFileName(archive)));
        return makeHandle<FSample>(service<FFileModule>().getFile(file.name));
    }

    static Wave waveOf(const FSample& sample)
    {
        const FAudioBuffer& buffer = *sample.wholeBuffer();
        Signal left;
        for (int i = 0; i < buffer.frames(); ++i)
            left.push_back(static_cast<float>(buffer.fetchFrame(i).left) / 32768);
        return Wave::mono(left, buffer.sampleRate());
    }

    static double decibels(float factor) { return 20 * std::log10(factor); }

    TestContext game;
    Project project{game.home().path()};
};

TEST_F(CompiledSound, LibrarySoundCanBeChangedByTheLineThatUsesIt)
{
    const SoundFile plain = planSound(project, lineOf("sound beep"));
    const SoundFile higher = planSound(project, lineOf("sound other cue=beep transpose=12 level=-30"));
    EXPECT_EQ(planSound(project, lineOf("sound alias cue=beep id=7")).name, plain.name);
    EXPECT_FALSE(plain.streamed);

    for (const auto& [file, level, cycles] : {std::tuple{plain, -20, 200}, {higher, -30, 400}}) {
        const Wave wave = waveOf(*load(file));
        int rises = 0;
        for (int i = 130; i < 20130; ++i)
            rises += wave.left[i - 1] < 0 && wave.left[i] >= 0;
        EXPECT_NEAR(rises, cycles, 1);
        EXPECT_NEAR(decibels(wave.loudness()), level, 0.5);
    }
}

TEST_F(CompiledSound, TuneLoopsOnTheBarWithoutAClick)
{
    const SoundFile file = planSound(project, lineOf("music tune bpm=125 loop=2\n"
                                                     "    chords\n"
                                                     "        | C | F7 | G7 |\n"
                                                     "    comp flute legato=1\n"
                                                     "        | x |\n"));
    EXPECT_TRUE(file.streamed);
    const auto sample = load(file);
    const FSampleFormat::Loop loop = sample->format().loop.value();
    EXPECT_EQ(loop.length, 8 * 44100 * 60 / 125);

    const Wave wave = waveOf(*sample);
    float mismatch = 0;
    for (int i = loop.start - 200; i < loop.start + 200; ++i)
        mismatch = std::max(mismatch, std::abs(wave.left[i] - wave.left[i + loop.length]));
    EXPECT_LT(mismatch, 0.02);
    EXPECT_NEAR(decibels(wave.loudness()), -19, 2);
}

TEST_F(CompiledSound, LineIsSpokenInBothLanguagesAtOneLevel)
{
    const SoundFile file = planSpeech(project, {{"--help, it’s $1,250!", "--version : « 1 250 $ » !"}, "host"});
    std::vector<double> levels;
    for (const Archive archive : {Archive::k_english, Archive::k_french}) {
        const Wave wave = waveOf(*load(file, archive));
        EXPECT_THAT(wave.frames() / static_cast<double>(wave.rate), testing::DoubleNear(2.7, 1.2));
        levels.push_back(decibels(wave.loudness()));
        EXPECT_NEAR(levels.back(), -16, 1);
        EXPECT_LT(wave.peak(), 0.95);
    }
    // The host stands as far over the music in one language as in the other.
    EXPECT_NEAR(levels[0], levels[1], 0.75);
    EXPECT_THROW(planSpeech(project, {{"Hello {player}", "Bonjour"}, "host"}), SourceError);
    EXPECT_THROW(planSpeech(project, {{"Hello", "Bonjour"}, "parrot"}), SourceError);
    EXPECT_THROW(planSound(project, lineOf("sound missing")), SourceError);
}

TEST_F(CompiledSound, ProductIsDescribedAsWrittenAndReadAloudAsSaid)
{
    const auto product = [](std::string_view say) {
        return fmt::format("    product 3.79\n"
                           "        name\n"
                           "            en \"Bagels\"\n"
                           "            fr \"Bagels\"\n"
                           "        description\n"
                           "            en \"Bagels: six.\" {}\n"
                           "            fr \"Bagels : six.\" {}\n"
                           "        picture\n"
                           "            <rect width=\"288\" height=\"240\" fill=\"#00f\"/>\n",
                           say, say);
    };
    game.home().run("mkdir products");
    game.home().write("products/a.vlv",
                      "shelf grocery 1001\n" + product("") +
                          product("say=\"Two dozen bagels, warm, with seeds, and a tub of cream cheese.\""));
    planProducts(project);

    for (const Archive archive : {Archive::k_english, Archive::k_french}) {
        std::vector<double> seconds;
        for (const int id : {1001, 1002}) {
            Product read;
            read.id = id;
            const Wave wave = waveOf(*load({.name = read.mediaFile(".speex")}, archive));
            seconds.push_back(wave.frames() / static_cast<double>(wave.rate));
        }
        EXPECT_GT(seconds[1], seconds[0] + 1.5) << archiveFileName(archive);
    }
    const std::vector<Product> written =
        ProductFiles::readRecords(service<FFileModule>().readFile(ProductFiles::recordFile(0)));
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].descriptions, written[1].descriptions);
    EXPECT_EQ(written[1].descriptions[1], L"Bagels\u00A0: six.");
}

TEST(Speech, StrayHissBeforeTheWordsIsCutOff)
{
    // A voice's recording hisses before it speaks; a few of the hiss's samples stand over the floor.
    const int rate = 16000;
    const int hiss = rate / 5;
    Signal signal(hiss + rate / 2);
    for (int i = 0; i < hiss; i += 97)
        signal[i] = static_cast<float>(0.5 * fromDecibels(-44));
    for (int i = hiss; i < std::ssize(signal); ++i)
        signal[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 441 * i / rate));
    for (const int lead : {0, hiss}) {
        Wave wave = Wave::mono(Signal(signal.begin() + hiss - lead, signal.end()), rate);
        wave.trimStart(-46);
        // What is left before the words is a breath, of 20 ms and the few that it took to hear them.
        const int kept = std::min(lead, rate / 50);
        EXPECT_THAT(wave.frames() - rate / 2, testing::AllOf(testing::Ge(kept), testing::Le(kept + rate / 200)))
            << lead;
    }
}

TEST_F(CompiledSound, MusicKeepsWhatIsPannedToOneSideOnThatSide)
{
    Signal tone(Wave::k_rate / 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 441 * i / Wave::k_rate));
    Wave wave{Wave::k_rate};
    wave.add(Wave::mono(tone), 0, 1, -1);
    EXPECT_GT(wave.peak(), 0.5);
    EXPECT_EQ(std::ranges::max(wave.right), 0);

    project.jobs().add({.name = "Sounds/left.vorbis", .recipe = "test 1", .run = [wave](const auto&) {
                            return Output{{"Sounds/left.vorbis", encodeVorbis({wave, 2})}};
                        }});
    const FHandle<FSample> sample = load({.name = "Sounds/left.vorbis"});
    const FAudioBuffer& buffer = *sample->wholeBuffer();
    double left = 0;
    double right = 0;
    for (int i = 0; i < buffer.frames(); ++i) {
        left += std::pow(buffer.fetchFrame(i).left, 2);
        right += std::pow(buffer.fetchFrame(i).right, 2);
    }
    EXPECT_LT(decibels(static_cast<float>(std::sqrt(right / left))), -30);
}

TEST(Speech, TheEndFadesIntoSilenceWithoutAClick)
{
    Wave wave = Wave::mono(Signal(Wave::k_rate, 0.5f));
    wave.resize(Wave::k_rate + 100);
    wave.trimEnd(-46);
    ASSERT_EQ(wave.frames(), Wave::k_rate);
    const int fade = wave.framesIn(0.03);
    EXPECT_FLOAT_EQ(wave.left[wave.frames() - fade - 1], 0.5f);
    EXPECT_LT(wave.left[wave.frames() - fade / 2], 0.3f);
    EXPECT_LT(wave.left.back(), 0.001f);
}

TEST(Speech, SignsThatTheEnglishVoiceCannotReadAreReplaced)
{
    EXPECT_EQ(pronounceable("It’s a café—20¢… ★", Language::k_english), "It's a cafe, 20 cents. ");
}

TEST(Score, BarsAreSharedOutSwungAndHarmonised)
{
    const Node sound = lineOf("music a bpm=60 swing=.75\n"
                              "    chords\n"
                              "        | C6 | F7 |\n"
                              "    play flute legato=1 harmony=alto,tenor\n"
                              "        | e5 - - - . . . c5 | - . eb5 |\n"
                              "    bass bass\n"
                              "        | w w w w |\n");
    const Score score(sound);
    const std::vector<Part> section = score.parts(sound.children[1]);
    EXPECT_THAT(keysOf(section[0]), ElementsAre(76, 72, 75));
    EXPECT_NEAR(section[0].notes[1].start, 3.75 * 44100, 150);
    EXPECT_NEAR(section[0].notes[2].start, (4 + 8 / 3.0) * 44100, 150);
    // The second note is held into the next bar, and so takes that bar's chord.
    EXPECT_THAT(keysOf(section[1]), ElementsAre(72, 69, 72));
    EXPECT_THAT(keysOf(section[2]), ElementsAre(69, 65, 69));
    EXPECT_THAT(keysOf(score.parts(sound.children[2]).front()), ElementsAre(36, 40, 43, 42, 41, 45, 48, 45));
}

TEST(Studio, FaultsAreReportedWithTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  play flute\n    | c4 | h4 |", "test.vlv:3: .*cannot read 'h4'"},
        {"  play flute\n    | c |", "test.vlv:3: .*needs an octave"},
        {"  play kazoo\n    | c4 |", "test.vlv:2: .*'kazoo' is none of"},
        {"  chords\n    | Cx7 |", "test.vlv:3: .*no chord 'Cx7'"},
        {"  play flute harmony=alto\n    | c4 |", "test.vlv:3: .*no chord for 'c4' in bar 1"},
        {"  tone 0", "test.vlv:2: .*above 0"},
        {"  tone 440 lenght=2", "test.vlv:2: .*lenght"},
        {"  tone 440 shape=0", "test.vlv:1: .*silent"},
    };
    for (const auto& test : cases) {
        EXPECT_THAT([&] { record(lineOf(std::string("sound a\n") + test.first)); },
                    testing::ThrowsMessage<SourceError>(testing::ContainsRegex(test.second)));
    }
}

} // namespace
} // namespace contentc
