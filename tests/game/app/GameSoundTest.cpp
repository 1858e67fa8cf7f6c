#include "game/app/GameSound.h"

#include "framework/audio/FSample.h"
#include "framework/audio/FSoundModule.h"
#include "framework/core/FRandom.h"
#include "support/RecordingSoundOutput.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

FHandle<FSample> clipOf(int milliseconds, std::int16_t value = 1000)
{
    auto clip = makeHandle<FSample>();
    clip->setWhole({.channels = 1, .sampleRate = 8000}, std::vector<std::int16_t>(milliseconds * 8, value));
    return clip;
}

class GameSoundTest : public testing::Test {
protected:
    GameSoundTest()
    {
        addSoundModules(context);
        context.startModules();
        sound.emplace();
        sound->setSpeechEndHandler([this] { ++ends; });
    }

    void pass(int milliseconds)
    {
        for (; milliseconds > 0; milliseconds -= 10) {
            context.advance(10);
            sound->update(10);
        }
    }

    /// The level of the mix over the next so many milliseconds, once what came before has settled.
    double heard(int milliseconds = 200)
    {
        pass(milliseconds);
        std::vector<std::int16_t>& left = dynamic_cast<RecordingSoundOutput&>(*context.platform().sound).left;
        std::vector<std::int16_t> last(left.end() - std::min<std::ptrdiff_t>(std::ssize(left), 2205), left.end());
        left.clear();
        std::ranges::nth_element(last, last.begin() + std::ssize(last) / 2);
        return last[last.size() / 2];
    }

    TestContext context{{.preparePlatform = [](platform::Platform& machine) {
        machine.sound = std::make_unique<RecordingSoundOutput>();
    }}};
    std::optional<GameSound> sound;
    int ends = 0;
};

} // namespace

TEST_F(GameSoundTest, TheEndOfAnArmedLineIsToldOnceWhateverCanBeHeard)
{
    for (const int volume : {64, 0}) {
        ends = 0;
        sound->setVoiceVolume(volume);
        sound->playSpeech(clipOf(1000), {.armed = true});
        pass(900);
        EXPECT_EQ(ends, 0);
        pass(2000);
        EXPECT_EQ(ends, 1);
    }
    sound->playSpeech(nullptr, {.armed = true});
    pass(1000);
    EXPECT_EQ(ends, 2);
    sound->playSpeech(clipOf(100));
    pass(1000);
    EXPECT_EQ(ends, 2);
    sound->playSpeech(clipOf(1000), {.armed = true});
    sound->stopSpeech();
    pass(1000);
    EXPECT_EQ(ends, 2) << "a line that was stopped is not told";
}

TEST_F(GameSoundTest, APauseHoldsALineAndOnlyASkippableOneCanBeSkipped)
{
    sound->playSpeech(clipOf(1000), {.armed = true});
    sound->skipSpeech();
    sound->setPaused(true);
    pass(3000);
    sound->setPaused(false);
    pass(800);
    EXPECT_EQ(ends, 0);

    sound->playSpeech(clipOf(1000), {.skippable = true, .armed = true});
    sound->skipSpeech();
    pass(60);
    EXPECT_EQ(ends, 1);
}

TEST_F(GameSoundTest, ATuneGoesOnUnlessItWasFadedOut)
{
    const auto tune = clipOf(5000);
    sound->playMusic(tune);
    FSoundChannel& first = sound->musicChannel();
    sound->leaveScreen();
    EXPECT_TRUE(first.isTrackPaused()) << "it waits between screens";
    sound->playMusic(tune);
    EXPECT_EQ(&sound->musicChannel(), &first);
    EXPECT_FALSE(first.isTrackPaused());

    sound->fadeOutMusic(100);
    pass(300);
    sound->playMusic(tune);
    EXPECT_EQ(first.trackSample(), nullptr);
    EXPECT_EQ(sound->musicChannel().trackVolume(), 64);
    // Started again, it goes on as any tune does.
    FSoundChannel& second = sound->musicChannel();
    sound->playMusic(tune);
    EXPECT_EQ(&sound->musicChannel(), &second);

    // A second fade takes the tune back to the channel that the first faded out, at full volume again.
    sound->fadeOutMusic(100);
    pass(300);
    sound->playMusic(clipOf(5000));
    EXPECT_EQ(&sound->musicChannel(), &first);
    EXPECT_EQ(first.trackVolume(), 64);
}

TEST_F(GameSoundTest, EffectsPlayOverEachOtherAndStopWithAllButTheMusic)
{
    sound->playSoundEffect(clipOf(60000));
    const double one = heard();
    sound->playSoundEffect(clipOf(60000));
    EXPECT_NEAR(heard(), 2 * one, one / 32) << "each on a channel of its own";

    const auto tune = clipOf(60000);
    sound->playMusic(tune);
    sound->playSpeech(clipOf(60000));
    sound->playProductSound(clipOf(60000));
    sound->setTickEffect(clipOf(10));
    sound->playRepeatedEffect(5, 100);
    sound->stopAllSoundsButMusic();
    EXPECT_FALSE(sound->isTicking());
    EXPECT_EQ(sound->musicChannel().trackSample(), tune);
    sound->stopMusic();
    EXPECT_EQ(heard(), 0) << "the effects, the host and the product's own sound have stopped";

    sound->playMusic(tune);
    sound->resetSoundChannels(tune);
    EXPECT_EQ(sound->musicChannel().trackSample(), tune);
    sound->resetSoundChannels(clipOf(10));
    EXPECT_EQ(sound->musicChannel().trackSample(), nullptr);
    sound->playMusic(tune);
    sound->stopAllSounds();
    EXPECT_EQ(sound->musicChannel().trackSample(), nullptr);
}

// What plays in one step can all be told afterwards, the last first, back to the six channels' worth; a replay takes
// the place of the last.
TEST_F(GameSoundTest, TheEffectsOfOneStepCanBeToldBackToTheSixChannels)
{
    std::vector<FHandle<FSample>> clips;
    for (int clip = 0; clip < 7; ++clip)
        clips.push_back(clipOf(60000));
    const int before = sound->effectsPlayed();
    sound->playSoundEffect(clips[0]);
    sound->playSoundEffect(clips[1]);
    sound->replaySoundEffect(clips[2]);
    EXPECT_EQ(sound->effectsPlayed(), before + 3);
    EXPECT_EQ(sound->lastEffect(), clips[2]);
    EXPECT_EQ(sound->effectBefore(1), clips[0]);
    for (std::size_t clip = 3; clip < clips.size(); ++clip)
        sound->playSoundEffect(clips[clip]);
    for (int back = 0; back < 6; ++back)
        EXPECT_EQ(sound->effectBefore(back), back == 5 ? clips[0] : clips[6 - back]) << back;
    EXPECT_EQ(sound->effectBefore(6), nullptr);
    EXPECT_EQ(sound->effectBefore(-1), nullptr);
    sound->playSoundEffect(clips[1]);
    EXPECT_EQ(sound->effectBefore(5), clips[2]) << "the seventh took the first one's channel";
}

TEST_F(GameSoundTest, AfterAPauseOnlyWhatWasPlayingGoesOn)
{
    const auto tune = clipOf(60000);
    sound->playMusic(tune);
    const double level = heard();
    sound->setDucked(true);
    sound->setPaused(true);
    sound->leaveScreen();
    sound->setPaused(false);
    EXPECT_TRUE(sound->musicChannel().isTrackPaused()) << "left while paused";

    sound->setPaused(true);
    sound->setPaused(false);
    EXPECT_TRUE(sound->musicChannel().isTrackPaused()) << "paused before the pause";

    // The next screen's music is not held down by the last one's product.
    sound->playMusic(tune);
    EXPECT_NEAR(heard(), level, level / 32);

    // A pause holds the product's own sound and the crowd too, and their time with them.
    sound->stopMusic();
    sound->crowd().setLoops({{clipOf(60000), clipOf(60000)}, clipOf(60000), clipOf(60000)});
    sound->crowd().raiseCrowd({.durationMs = 1000, .level = 48, .levelAfter = 8});
    sound->playProductSound(clipOf(60000));
    // The swell takes 200 ms, and then the ebb sets out.
    pass(100);
    sound->setPaused(true);
    EXPECT_EQ(heard(3000), 0);
    sound->setPaused(false);
    EXPECT_EQ(sound->crowd().applauseLevel(), 48) << "it ebbs only once the pause is over";
    pass(1000);
    EXPECT_EQ(sound->crowd().applauseLevel(), 8);

    sound->crowd().settleCrowd();
    sound->leaveScreen();
    EXPECT_EQ(sound->crowd().applauseLevel(), 0) << "the crowd falls silent between screens";
}

// What starts during a pause waits for its end, as what was playing does: the next screen's tune while the window is
// minimised, or a line or a cheer that a step sent just before the pause. Only an effect, such as the sample of the
// effects volume that the options play, is heard at once.
TEST_F(GameSoundTest, WhatStartsDuringAPauseWaitsForItsEnd)
{
    const auto loud = clipOf(60000);
    sound->crowd().setLoops({{loud, loud}, loud, loud});
    const struct {
        const char* what;
        std::function<void()> start;
        bool heardAtOnce;
    } k_starts[] = {
        {"a tune", [&] { sound->playMusic(loud); }, false},
        {"a line", [&] { sound->playSpeech(loud); }, false},
        {"a product's own sound", [&] { sound->playProductSound(loud); }, false},
        {"a cheer", [&] { sound->crowd().raiseCrowd({}); }, false},
        {"an effect", [&] { sound->playSoundEffect(loud); }, true},
    };
    for (const auto& start : k_starts) {
        sound->setPaused(true);
        start.start();
        EXPECT_EQ(heard() != 0, start.heardAtOnce) << start.what;
        sound->setPaused(false);
        EXPECT_NE(heard(), 0) << start.what;
        sound->stopAllSounds();
        sound->crowd().hush();
        EXPECT_EQ(heard(), 0) << start.what;
    }
}

TEST_F(GameSoundTest, TheHostStandsOverTheMusicAndTheOptionsScaleWhatIsHeard)
{
    const auto decibels = [](double level, double reference) { return 20 * std::log10(level / reference); };
    sound->playSpeech(clipOf(60000));
    const double host = heard();
    sound->stopSpeech();
    sound->playMusic(clipOf(60000));
    const double tune = heard();
    // Music and effects play at half the host's volume, through one more bus (15/16), and at a quarter while a
    // product is shown.
    EXPECT_NEAR(decibels(host, tune), 6.6, 0.2);
    sound->setDucked(true);
    EXPECT_NEAR(decibels(heard(), tune), -6, 0.2);
    sound->setDucked(false);

    // A volume of the options is a share of 64, from the level that the mix gives its kind.
    for (const int volume : {48, 32, 16, 0}) {
        sound->setMusicVolume(volume);
        EXPECT_NEAR(heard(), tune * volume / 64, tune / 64) << volume;
    }
    sound->stopMusic();
    sound->setVoiceVolume(16);
    sound->playSpeech(clipOf(60000));
    EXPECT_NEAR(heard(), host / 4, host / 64);
    sound->stopSpeech();
    sound->playSoundEffect(clipOf(60000));
    const double effect = heard();
    EXPECT_NEAR(effect, tune, tune / 64);
    sound->setEffectsVolume(32);
    EXPECT_NEAR(heard(), effect / 2, effect / 64);
}

TEST_F(GameSoundTest, TheCrowdCheersOnOneChannelOrBothAndEbbsOverWhatIsLeftOfTheDuration)
{
    Crowd& crowd = sound->crowd();
    const auto silence = clipOf(120000, 0);
    const auto loud = clipOf(120000);
    crowd.setLoops({{silence, silence}, loud, silence});
    crowd.raiseCrowd({.applauseOnly = true});
    EXPECT_EQ(heard(), 0) << "the cheers stay down";
    crowd.raiseCrowd({});
    const double cheering = heard();
    EXPECT_GT(cheering, 0);

    // The ebb takes what is left of the duration after the swell.
    crowd.raiseCrowd({.durationMs = 1000, .levelAfter = 0});
    EXPECT_LT(heard(1100), cheering / 16);
}

// The two murmurs share one volume between them as the murmur drifts: at the end of each drift's fade, the second is
// as loud as what the first leaves it. Compared by pairs of drifts whose shares lie well apart, since the mix follows
// a track's volume in steps. The ambience stays at the level that it starts at.
TEST_F(GameSoundTest, TheSecondMurmurTakesWhatTheFirstLeavesOfTheirVolume)
{
    Crowd& crowd = sound->crowd();
    const auto silence = clipOf(600000, 0);
    crowd.setLoops({{silence, clipOf(600000)}, silence, silence});
    constexpr std::uint32_t k_seed = 5000;
    service<FRandom>().seed(k_seed);
    crowd.setMurmurRange(16, 16);
    crowd.resumeCrowd();
    // The murmur's own draws: each drift's length, the ambience's level and the first murmur's share of 62.
    FRandom draws(k_seed);
    std::vector<std::pair<int, double>> levelOfShare;
    for (int drift = 0; drift < 8; ++drift) {
        const int length = draws.random(10000, 25000);
        draws.random(16, 16);
        const int left = 62 - draws.random(0, 62);
        pass(length / 2 + 100);
        levelOfShare.emplace_back(left, heard());
        pass(length - length / 2 - 300);
    }
    for (const auto& [less, softer] : levelOfShare)
        for (const auto& [more, louder] : levelOfShare) {
            if (less + 16 <= more) {
                EXPECT_LT(softer, louder) << "a share of " << less << " against one of " << more;
            }
        }
}
