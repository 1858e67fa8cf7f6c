#include "game/app/GameSound.h"

#include "framework/audio/FSample.h"
#include "framework/audio/FSoundModule.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

namespace {

FHandle<FSample> clipOf(int milliseconds)
{
    auto clip = makeHandle<FSample>();
    clip->setWhole({.channels = 1, .sampleRate = 8000}, std::vector<std::int16_t>(milliseconds * 8, 1000));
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

    TestContext context;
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
    sound->playMusic(tune);
    EXPECT_EQ(&sound->musicChannel(), &first);
    EXPECT_FALSE(first.isTrackPaused());

    sound->fadeOutMusic(100);
    pass(300);
    sound->playMusic(tune);
    EXPECT_EQ(first.trackSample(), nullptr);
    EXPECT_EQ(sound->musicChannel().trackVolume(), 64);
}
