#include "bindings/Bank008Binding.h"
#include "game/screen/OverlayRun.h"

#include <gmock/gmock.h>

namespace {

constexpr int k_slackMs = 6 * GameRun::k_frameMs;

struct DialogueBoxTest : testing::Test, OverlayRun {
    static FText letters(std::size_t count) { return makeText(std::wstring(count, L'a')); }

    /// How long it takes from now until a line ends.
    double timeToEnd()
    {
        const std::int64_t start = context().now();
        EXPECT_TRUE(runUntil([this, before = ends] { return ends > before; }, 20'000));
        return static_cast<double>(context().now() - start);
    }

    int ends = 0;
    FCallback countEnd = [this] { ++ends; };
    /// Lasts more than three seconds.
    FHandle<FSample> longVoice = Bank008Binding().m_signatureMusic;
};

} // namespace

TEST_F(DialogueBoxTest, TypesFortyCharactersInTwoSecondsAndEndsAfterTheDelay)
{
    run([&] { box.showText(letters(40), countEnd); });
    advance(1000);
    // In 63 frames, 1008 ms: 20.16 characters' time, and no character is shown before its time is up.
    EXPECT_EQ(box.typedText().size(), 20);
    EXPECT_NEAR(timeToEnd(), 1750, k_slackMs);

    // A long line keeps the pace: two hundred characters take ten seconds.
    run([&] { box.showText(letters(200), countEnd); });
    EXPECT_NEAR(timeToEnd(), 10'750, k_slackMs);
}

TEST_F(DialogueBoxTest, AGivenTypingTimeHoldsWhateverTheLength)
{
    for (const std::size_t length : {4u, 200u}) {
        SCOPED_TRACE(length);
        run([&] { box.showText(letters(length), countEnd, {.durationMs = 3000}); });
        advance(1500);
        EXPECT_NEAR(static_cast<double>(box.typedText().size()), static_cast<double>(length) / 2,
                    static_cast<double>(length) / 20 + 1);
        EXPECT_NEAR(timeToEnd(), 2250, k_slackMs);
    }
}

TEST_F(DialogueBoxTest, ALineEndsAtTheLaterOfItsVoiceAndItsText)
{
    run([&] { box.sayLine({letters(40), screen.m_popupSound}, countEnd); });
    EXPECT_NEAR(timeToEnd(), 2750, k_slackMs);
    run([&] { box.sayLine({letters(2), longVoice}); });
    EXPECT_GT(timeToEnd(), 3000);
    advance(5000);
    EXPECT_EQ(ends, 2);
}

TEST_F(DialogueBoxTest, SkippingCompletesTheTextOrElseCutsTheVoice)
{
    run([&] { box.sayLine({letters(40), longVoice}, countEnd); });
    run([&] { box.skip(); });
    EXPECT_EQ(box.typedText().size(), 40u);
    EXPECT_NEAR(timeToEnd(), 750, k_slackMs);

    run([&] { box.sayLine({letters(2), longVoice}); });
    advance(200);
    run([&] { box.skip(); });
    EXPECT_EQ(ends, 2);
    advance(8000);
    EXPECT_EQ(ends, 2);

    // Skipped while typing, a line whose voice ends before its delay ends with the voice.
    run([&] { box.sayLine({letters(40), screen.m_popupSound}, {.closeDelayMs = 5000}); });
    run([&] { box.skip(); });
    EXPECT_LT(timeToEnd(), 2000);
}

TEST_F(DialogueBoxTest, OnlyTheNewestLineEndsAndOnlyIfItWaits)
{
    run([&] { box.showText(letters(2), countEnd); });
    advance(500);
    run([&] { box.showText(letters(40)); });
    EXPECT_NEAR(timeToEnd(), 2750, k_slackMs);

    run([&] { box.sayLine({letters(2), screen.m_popupSound}, k_noWait); });
    EXPECT_FALSE(application().flags().lineSkippable);
    advance(3000);
    EXPECT_EQ(ends, 1);

    bool productDone = false;
    run([&] {
        box.setProductTextHandler([&] { productDone = true; });
        box.showProductText(letters(2));
    });
    advance(3000);
    EXPECT_TRUE(productDone);
    EXPECT_EQ(ends, 1);
}

TEST_F(DialogueBoxTest, ThePauseMenuFreezesTypingAndTheDelay)
{
    run([&] { box.showText(letters(40), countEnd); });
    for (const int playedMs : {500, 1600}) {
        advance(playedMs);
        openMenu();
        const std::size_t typed = box.typedText().size();
        advance(5000);
        EXPECT_EQ(box.typedText().size(), typed);
        EXPECT_EQ(ends, 0);
        click(*screen.m_resumeButton);
    }
    EXPECT_LT(timeToEnd(), 750);
}

TEST_F(DialogueBoxTest, ALongTextScrollsToItsLastRowEvenWhenSkipped)
{
    run([&] { box.showText(makeText(L"1\n2\n3\n4\n5")); });
    run([&] { box.skip(); });
    advance(1000);
    EXPECT_EQ(screen.m_dialogueView->getContentOffset().y, 2 * screen.m_dialogueLabel->lineHeight());
}

/// The text is typed when its time is up to the millisecond: a line of 800 ms is done in the frame that reaches it,
/// one of 801 ms a frame later.
TEST_F(DialogueBoxTest, ALineIsTypedInTheFrameThatReachesItsTime)
{
    const auto framesToEnd = [&](const LineOptions& options) {
        run([&] { box.showText(letters(16), countEnd, options); });
        int frames = 0;
        for (const int before = ends; ends == before && frames < 1000; ++frames)
            frame();
        return frames;
    };
    EXPECT_EQ(framesToEnd({.closeDelayMs = 0}) + 1, framesToEnd({.durationMs = 801, .closeDelayMs = 0}));
}

/// Of five rows the box shows three, and moves on by a row once the first character of the fourth is typed: at
/// 350 ms, a character being typed every 50.
TEST_F(DialogueBoxTest, TheTextMovesUpAsTheFirstCharacterOfARowBelowTheViewIsTyped)
{
    run([&] { box.showText(makeText(L"1\n2\n3\n4\n5")); });
    advance(336);
    EXPECT_EQ(screen.m_dialogueView->getContentOffset().y, 0);
    advance(32);
    EXPECT_GT(screen.m_dialogueView->getContentOffset().y, 0);
}

/// Once the text is out, a press leaves a line without a voice to its close delay.
TEST_F(DialogueBoxTest, APressAfterTheTextLeavesASilentLineToItsDelay)
{
    run([&] { box.showText(letters(4), countEnd); });
    advance(300);
    run([&] { box.skip(); });
    advance(300);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(timeToEnd(), 350, k_slackMs);
}

/// The voice of a line that has been replaced ends nothing of the line that replaced it.
TEST_F(DialogueBoxTest, AnEarlierLinesVoiceLeavesTheNextLineAlone)
{
    run([&] { box.sayLine({letters(2), longVoice}, countEnd); });
    run([&] {
        box.showText(letters(2), countEnd, {.closeDelayMs = 10'000});
        box.skip();
    });
    advance(5000);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(timeToEnd(), 5000, k_slackMs);
}

/// Asked again for where it is going, the box keeps going there at its pace.
TEST_F(DialogueBoxTest, APlacementAskedForAgainLeavesTheSlideAsItWas)
{
    run([&] { box.setPlacement(DialogueBox::k_belowScreen); });
    advance(100);
    const int midway = box.getPosition().y;
    ASSERT_LT(midway, screen.getHeight());
    run([&] { box.setPlacementAtOnce(DialogueBox::k_belowScreen); });
    EXPECT_EQ(box.getPosition().y, midway);
    advance(300);
    EXPECT_EQ(box.getPosition().y, screen.getHeight());
}

/// Up to two rows are written in the large font; more take the small one, and the box shows at most three of them.
TEST_F(DialogueBoxTest, TwoRowsAreWrittenLargeAndMoreSmallAndThreeAtMostAreShown)
{
    struct Case {
        const wchar_t* text;
        bool large;
        int rowsShown;
    };
    for (const auto& [text, large, rowsShown] :
         {Case{L"1", true, 1}, {L"1\n2", true, 2}, {L"1\n2\n3", false, 3}, {L"1\n2\n3\n4", false, 3}}) {
        SCOPED_TRACE(rowsShown);
        run([&] { box.showText(makeText(text)); });
        const FHandle<FFont>& font = large ? screen.m_dialogueFont : screen.m_smallDialogueFont;
        EXPECT_EQ(screen.m_dialogueLabel->getFont(), font);
        EXPECT_EQ(screen.m_dialogueView->getHeight(), rowsShown * font->getLineHeight());
    }
}

TEST_F(DialogueBoxTest, OnlyTheVoiceOfALineThatWaitsAndMayBeSkippedCanBeSkipped)
{
    struct Case {
        bool wait;
        bool skippable;
        bool voiceSkippable;
    };
    for (const auto& [wait, skippable, voiceSkippable] :
         {Case{true, true, true}, {false, true, false}, {true, false, false}}) {
        SCOPED_TRACE(testing::Message() << wait << skippable);
        run([&] { box.sayLine({letters(4), longVoice}, {.wait = wait, .skippable = skippable}); });
        EXPECT_EQ(application().sound().isSpeechSkippable(), voiceSkippable);
    }
}
