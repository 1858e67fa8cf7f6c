#include "game/widgets/BlinkingButton.h"

#include "bindings/Bank011Binding.h"
#include "game/screen/OverlayRun.h"

#include <gmock/gmock.h>

namespace {

/// A lit bulb of the screen's, blinking.
FHandle<BlinkingButton> blinkingBulb(OverlayRun& game)
{
    FHandle<BlinkingButton> button;
    game.run([&] {
        button = game.screen.makeChild<BlinkingButton>(game.screen.m_litBulb);
        button->setBlinking(true);
    });
    return button;
}

} // namespace

TEST(BlinkingButton, PointingAtOneOfAGroupHoldsItAndPutsOutTheOthersUntilThePointerLeaves)
{
    OverlayRun game;
    std::vector<FHandle<BlinkingButton>> buttons;
    int hovers = 0;
    game.run([&] {
        for (const int left : {100, 300}) {
            const auto button = game.screen.makeChild<BlinkingButton>(game.screen.m_litBulb);
            button->setHitRect({left, 100, left + 50, 150});
            button->setHighlightRect({left, 100, left + 100, 150});
            button->setHoverListener([&] { ++hovers; });
            button->setBlinking(true);
            buttons.push_back(button);
        }
        BlinkingButton::formGroup(buttons);
    });
    // From 255 down to its lowest at half a second: 159 less a swing of 96, cut down.
    game.advance(500);
    EXPECT_EQ(buttons[0]->image().getAlpha(), 63);

    game.movePointer({120, 120});
    game.movePointer({180, 120});
    game.advance(300);
    EXPECT_EQ(hovers, 1);
    EXPECT_TRUE(buttons[0]->image().isVisible());
    EXPECT_EQ(buttons[0]->image().getAlpha(), 255);
    EXPECT_FALSE(buttons[1]->image().isVisible());

    game.movePointer({250, 120});
    EXPECT_TRUE(buttons[0]->isBlinking());
    EXPECT_TRUE(buttons[1]->image().isVisible());
}

TEST(BlinkingButton, JoinsALeaderInAnotherContainerAndForwardingFollowsItsHover)
{
    OverlayRun game;
    FHandle<BlinkingButton> glow;
    game.run([&] {
        glow = game.screen.makeChild<BlinkingButton>(game.screen.m_litBulb);
        glow->joinGroup(*game.screen.m_pause, true);
        glow->setBlinking(true);
    });
    EXPECT_EQ(glow->getParent(), &game.box);
    EXPECT_EQ(glow->image().mapToScreen(glow->image().getCenter()), game.screen.m_pause->getCenter());
    game.movePointer(game.screen.m_pause->getCenter());
    EXPECT_FALSE(glow->isBlinking());
}

TEST(BlinkingButton, TheLeavingPointerGivesBackTheRectangleThatTheHighlightReplaced)
{
    OverlayRun game;
    FHandle<BlinkingButton> button;
    game.run([&] {
        button = game.screen.makeChild<BlinkingButton>(game.screen.m_litBulb);
        button->setHitRect({100, 100, 150, 150});
        button->setHighlightRect({100, 100, 200, 150});
        button->setBlinking(true);
    });
    game.movePointer({120, 120});
    EXPECT_EQ(button->button().getRect(), (FRect{100, 100, 200, 150}));
    game.movePointer({400, 300});
    EXPECT_EQ(button->button().getRect(), (FRect{100, 100, 150, 150}));
    game.movePointer({120, 120});
    // Set again while pointed at: the highlight that it has now is what the leaving pointer gives back.
    game.run([&] { button->setHighlightRect({100, 100, 300, 150}); });
    game.movePointer({400, 300});
    EXPECT_EQ(button->button().getRect(), (FRect{100, 100, 200, 150}));
    game.movePointer({120, 120});
    EXPECT_EQ(button->button().getRect(), (FRect{100, 100, 300, 150}));
}

TEST(BlinkingButton, HeldStillItComesToTheFrontWhenItsStyleSaysSo)
{
    OverlayRun game;
    FHandle<BlinkingButton> button;
    game.run([&] {
        button = game.screen.makeChild<BlinkingButton>(game.screen.m_litBulb);
        button->setStyle({.frontWhenStopped = true});
        button->setHitRect({100, 100, 150, 150});
        button->setBlinking(true);
        game.screen.makeChild<FImage>(game.screen.m_unlitBulb)->setIgnoreInput(true);
    });
    game.movePointer({120, 120});
    EXPECT_EQ(game.screen.children().back(), button);
}

TEST(BlinkingButton, APauseHoldsTheBlinkWhereItIs)
{
    OverlayRun game;
    const FHandle<BlinkingButton> button = blinkingBulb(game);
    game.advance(300);
    game.run([&] { game.application().setPaused(true); });
    const int held = button->image().getAlpha();
    game.advance(400);
    EXPECT_EQ(button->image().getAlpha(), held);
    game.run([&] { game.application().setPaused(false); });
    game.advance(400);
    EXPECT_NE(button->image().getAlpha(), held);
}

TEST(BlinkingButton, BlinksOnceASecond)
{
    OverlayRun game;
    const FHandle<BlinkingButton> button = blinkingBulb(game);
    // On the way down, where the alpha changes fastest: ten blinks later it is where it was, and half a blink on it
    // is on the way up.
    game.advance(128);
    const int falling = button->image().getAlpha();
    game.advance(496);
    EXPECT_LT(button->image().getAlpha(), falling);
    game.advance(9'504);
    EXPECT_EQ(button->image().getAlpha(), falling);
}

TEST(BlinkingButton, TheCompanionStandsInForTheStillPictureAndAnOffButtonOnlyHoldsStillWhenTold)
{
    OverlayRun game;
    FHandle<BlinkingButton> button;
    FHandle<FImage> model;
    game.run([&] {
        model = game.screen.makeChild<FImage>(game.screen.m_unlitBulb);
        model->setRect({100, 100, 150, 150});
        button = game.screen.makeChild<BlinkingButton>(game.screen.m_litBulb);
        button->setCompanion(*model);
        button->setHitRect({100, 100, 150, 150});
    });
    const FImage& companion = dynamic_cast<const FImage&>(*button->children()[1]);
    ASSERT_EQ(companion.getImage(), game.screen.m_unlitBulb);
    const auto shown = [&] { return std::pair{button->image().isVisible(), companion.isVisible()}; };

    game.movePointer({120, 120});
    EXPECT_EQ(shown(), std::pair(false, false)) << "off, it takes no notice of the pointer";
    game.run([&] { button->stopBlinking(); });
    EXPECT_EQ(shown(), std::pair(false, false)) << "nor of being stopped";
    game.run([&] { button->holdStill(); });
    EXPECT_EQ(shown(), std::pair(false, true));

    game.movePointer({400, 300});
    game.run([&] { button->setBlinking(true); });
    EXPECT_EQ(shown(), std::pair(true, false));
    game.run([&] { button->stopBlinking(); });
    EXPECT_EQ(shown(), std::pair(false, true));
    game.run([&] { button->startBlinking(); });
    EXPECT_EQ(shown(), std::pair(true, false));
    game.movePointer({120, 120});
    EXPECT_EQ(shown(), std::pair(false, true));
    game.movePointer({400, 300});
    EXPECT_EQ(shown(), std::pair(true, false));
}

TEST(BlinkingButton, IsPointedAtWithinItsHitRectangleOnlyWhileItBlinksAndSoundsOnceForIt)
{
    OverlayRun game;
    const Bank011Binding bank;
    FHandle<BlinkingButton> button;
    int hovers = 0;
    game.run([&] {
        button = game.screen.makeChild<BlinkingButton>(game.screen.m_litBulb, game.screen.m_popupSound);
        button->setHitRect({100, 100, 150, 150});
        button->setHoverListener([&] { ++hovers; });
    });
    const auto heard = [&] { return game.application().sound().lastEffect(); };
    const auto pointAt = [&](FPoint point) {
        game.movePointer({400, 300});
        game.run([&] { game.application().sound().playSoundEffect(bank.m_dialSound); });
        hovers = 0;
        game.movePointer(point);
        return hovers == 1 && heard() == game.screen.m_popupSound;
    };

    EXPECT_FALSE(pointAt({120, 120})) << "off";
    game.run([&] { button->setBlinking(true); });
    EXPECT_TRUE(pointAt({100, 100}));
    EXPECT_TRUE(pointAt({149, 149}));
    EXPECT_FALSE(pointAt({150, 120}));
    EXPECT_FALSE(pointAt({120, 99}));

    // A second move finds it holding still already.
    EXPECT_TRUE(pointAt({120, 120}));
    game.run([&] { game.application().sound().playSoundEffect(bank.m_dialSound); });
    game.movePointer({125, 125});
    EXPECT_EQ(hovers, 1);
    EXPECT_EQ(heard(), bank.m_dialSound);

    game.run([&] { button->setVisible(false); });
    EXPECT_FALSE(pointAt({120, 120})) << "hidden";
}

TEST(BlinkingButton, HiddenAndShownAgainItBlinksOnInStepWithOneThatWasNever)
{
    OverlayRun game;
    const std::array buttons{blinkingBulb(game), blinkingBulb(game)};
    game.advance(300);
    game.run([&] { buttons[1]->setVisible(false); });
    game.advance(350);
    game.run([&] { buttons[1]->setVisible(true); });
    for (int frame = 0; frame < 20; ++frame, game.frame()) {
        EXPECT_TRUE(buttons[1]->image().isVisible());
        EXPECT_EQ(buttons[1]->image().getAlpha(), buttons[0]->image().getAlpha()) << frame;
    }
}

TEST(BlinkingButton, ShowsTheHandOnlyWhileOnAndGivesItUpWhenTurnedOffUnderThePointer)
{
    OverlayRun game;
    FHandle<BlinkingButton> button;
    game.run([&] {
        button = game.screen.makeChild<BlinkingButton>(game.screen.m_litBulb);
        button->setHitRect({100, 100, 150, 150});
        button->button().setPointerCursor(game.application().cursor(CursorType::k_hand));
    });
    const auto cursor = [&] {
        const std::optional<platform::CursorImage>& image = game.headlessWindow().state().cursor;
        return image ? image->pixels : std::vector<std::uint32_t>{};
    };
    game.movePointer({400, 300});
    const std::vector<std::uint32_t> normal = cursor();
    game.movePointer({120, 120});
    EXPECT_EQ(cursor(), normal) << "off";
    // Turned on and off under a pointer that rests, and over again when it comes back.
    game.run([&] { button->setBlinking(true); });
    game.frame();
    const std::vector<std::uint32_t> hand = cursor();
    EXPECT_NE(hand, normal);
    game.run([&] { button->setBlinking(false); });
    game.frame();
    EXPECT_EQ(cursor(), normal);
    game.run([&] { button->setBlinking(true); });
    game.movePointer({400, 300});
    game.movePointer({130, 130});
    EXPECT_EQ(cursor(), hand);
}
