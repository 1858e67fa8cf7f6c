#include "game/widgets/DigitDisplay.h"

#include "bindings/Bank011Binding.h"
#include "bindings/Bank061Binding.h"
#include "framework/media/FCursor.h"
#include "framework/media/image/Bitmap.h"
#include "game/screen/OverlayRun.h"

#include <gmock/gmock.h>

namespace {

const std::vector<FRect> k_slots{{300, 200, 340, 280}, {340, 200, 380, 280}, {380, 200, 420, 280}};

bool sameIn(const Bitmap& one, const Bitmap& other, const FRect& area)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (!(one.at(x, y) == other.at(x, y)))
                return false;
    return true;
}

} // namespace

TEST(DigitDisplay, AFrameBlinksRoundTheDigitsWhileTheyWaitAndGoesWhileOneIsPointedAt)
{
    OverlayRun game({.pictures = true});
    const Bank011Binding bank;
    const Bitmap empty = game.takePicture();
    // Apart from the slots, which take the presses and show nothing of their own.
    const DigitDisplay::Placement placement{
        .digits = {{300, 100, 340, 180}, {340, 100, 380, 180}, {380, 100, 420, 180}},
        .litDigitSize = {60, 100},
        .frame = {200, 90, 520, 300},
    };
    const FRect frameOnly{210, 240, 290, 290};
    const FRect litOnly{292, 95, 298, 185};
    FHandle<DigitDisplay> dial;
    game.run([&] {
        dial = game.screen.makeChild<DigitDisplay>(bank, k_slots, DigitDisplay::Look{.frame = bank.m_productCover},
                                                   placement);
    });
    game.frame();
    const Bitmap off = game.takePicture();
    EXPECT_TRUE(sameIn(off, empty, frameOnly)) << "no frame while it is off";
    EXPECT_TRUE(sameIn(off, empty, k_slots[0]));
    EXPECT_FALSE(sameIn(off, empty, placement.digits[0]));
    EXPECT_TRUE(sameIn(off, empty, litOnly));

    game.run([&] { dial->setEnabled(true); });
    game.advance(200);
    EXPECT_FALSE(sameIn(game.takePicture(), empty, frameOnly));

    game.movePointer(k_slots[0].center());
    game.frame();
    const Bitmap pointed = game.takePicture();
    EXPECT_TRUE(sameIn(pointed, empty, frameOnly)) << "gone while a digit is pointed at";
    EXPECT_FALSE(sameIn(pointed, empty, litOnly)) << "the lit digit is larger than its digit";

    game.movePointer({700, 500});
    game.advance(200);
    EXPECT_FALSE(sameIn(game.takePicture(), empty, frameOnly));
    game.run([&] { dial->setEnabled(false); });
    game.frame();
    EXPECT_TRUE(sameIn(game.takePicture(), empty, frameOnly));
}

TEST(DigitDisplay, AFrameAtItsOwnSizeStandsMidwayBetweenTheFirstAndTheLastDigit)
{
    OverlayRun game({.pictures = true});
    const Bank011Binding bank;
    const FSize size = bank.m_productCover->getSize();
    const FRect expected = FRect::around({360, 240}, size);
    for (const bool ownSize : {true, false}) {
        FHandle<DigitDisplay> dial;
        game.run([&] {
            dial = game.screen.makeChild<DigitDisplay>(
                bank, k_slots, DigitDisplay::Look{.frame = bank.m_productCover, .frameAtOwnSize = ownSize});
        });
        const Bitmap off = game.takePicture();
        game.run([&] { dial->setEnabled(true); });
        game.advance(200);
        const Bitmap on = game.takePicture();
        // Its corners, and what lies just outside them.
        const std::vector<FRect> inside{FRect::at(expected.topLeft(), {4, 4}),
                                        FRect::at({expected.right - 4, expected.bottom - 4}, {4, 4})};
        const std::vector<FRect> outside{FRect::at(expected.topLeft() - FPoint{6, 6}, {4, 4}),
                                         FRect::at({expected.right + 2, expected.bottom + 2}, {4, 4})};
        for (const FRect& corner : inside)
            EXPECT_NE(sameIn(on, off, corner), ownSize) << ownSize;
        for (const FRect& beyond : outside)
            EXPECT_TRUE(sameIn(on, off, beyond)) << ownSize;
        game.run([&] { game.screen.removeChild(dial); });
    }
}

TEST(DigitDisplay, WhileItWaitsTheFrameBlinksInsteadOfTheLitDigitsWhichBlinkOnlyWithoutOne)
{
    OverlayRun game({.pictures = true});
    const Bank011Binding bank;
    // The frame stands below the digits, so that it hides nothing of theirs.
    const DigitDisplay::Placement placement{
        .digits = {k_slots.begin(), k_slots.end()}, .litDigitSize = {44, 84}, .frame = {300, 300, 420, 340}};
    for (const bool framed : {true, false}) {
        FHandle<DigitDisplay> dial;
        game.run([&] {
            const DigitDisplay::Look look{.frame = framed ? bank.m_productCover : FHandle<FPixmap>()};
            dial = game.screen.makeChild<DigitDisplay>(bank, k_slots, look, placement);
        });
        game.frame();
        const Bitmap off = game.takePicture();
        game.run([&] { dial->setEnabled(true); });
        bool litDigitShown = false;
        bool frameShown = false;
        for (int step = 0; step < 8; ++step) {
            game.advance(200);
            const Bitmap waiting = game.takePicture();
            litDigitShown = litDigitShown || !sameIn(waiting, off, k_slots[1]);
            frameShown = frameShown || !sameIn(waiting, off, placement.frame);
        }
        EXPECT_NE(litDigitShown, framed) << framed;
        EXPECT_EQ(frameShown, framed) << framed;

        game.movePointer(k_slots[1].center());
        game.frame();
        EXPECT_FALSE(sameIn(game.takePicture(), off, k_slots[1])) << framed << ": steady under the pointer";
        game.movePointer({700, 500});
        game.run([&] { game.screen.removeChild(dial); });
    }
}

TEST(DigitDisplay, APressTurnsTheDigitOfTheSlotUnderItUpAboveTheMiddleAndDownFromItUpToTheSlotsEdges)
{
    OverlayRun game;
    const Bank011Binding bank;
    FHandle<DigitDisplay> dial;
    game.run([&] {
        dial = game.screen.makeChild<DigitDisplay>(bank, k_slots);
        dial->setValue(555);
        dial->setEnabled(true);
    });
    for (const auto& [point, value] : {std::pair{FPoint{300, 200}, 655},
                                       {{339, 239}, 655},
                                       {{339, 240}, 455},
                                       {{300, 279}, 455},
                                       {{340, 200}, 565},
                                       {{419, 279}, 554},
                                       {{420, 240}, 555},
                                       {{299, 240}, 555},
                                       {{360, 199}, 555},
                                       {{360, 280}, 555}}) {
        game.run([&] { dial->setValue(555); });
        game.click(point);
        EXPECT_EQ(dial->getValue(), value) << point.x << "," << point.y;
    }
    // The digit turns on its button's press, which a right or a middle press runs as a left one does.
    for (const PointerButton button : {PointerButton::k_right, PointerButton::k_middle}) {
        game.run([&] { dial->setValue(555); });
        game.click(FPoint{320, 210}, button);
        EXPECT_EQ(dial->getValue(), 655) << static_cast<int>(button);
    }
    game.run([&] {
        dial->setValue(555);
        dial->setVisible(false);
    });
    game.click(FPoint{320, 210});
    EXPECT_EQ(dial->getValue(), 555) << "hidden";
}

TEST(DigitDisplay, KeepsTheLastDigitsOfAValueAndTurnsRoundPastNineAndZero)
{
    OverlayRun game;
    const Bank011Binding bank;
    FHandle<DigitDisplay> dial;
    game.run([&] { dial = game.screen.makeChild<DigitDisplay>(bank, k_slots); });
    for (const auto& [value, shown] : {std::pair{1234, 234}, {56, 56}, {0, 0}, {-5, 0}}) {
        game.run([&] { dial->setValue(value); });
        EXPECT_EQ(dial->getValue(), shown) << value;
    }

    const FPoint upper{320, 210};
    const FPoint lower{320, 270};
    game.run([&] {
        dial->setValue(999);
        dial->setEnabled(true);
    });
    game.click(upper);
    EXPECT_EQ(dial->getValue(), 99);
    game.click(lower);
    EXPECT_EQ(dial->getValue(), 999);
    game.run([&] { dial->setEnabled(false); });
    game.click(upper);
    EXPECT_EQ(dial->getValue(), 999) << "off";
}

TEST(DigitDisplay, ThePointerShowsAnUpOrADownArrowOverASlotChangingOnlyAsItCrossesTheMiddle)
{
    OverlayRun game;
    const Bank011Binding bank;
    FHandle<DigitDisplay> dial;
    game.run([&] {
        dial = game.screen.makeChild<DigitDisplay>(bank, k_slots);
        dial->setEnabled(true);
    });
    const auto& window = game.headlessWindow().state();
    // The pixels of the pointer shown; none for the system's own.
    const auto cursorAfter = [&](FPoint position) {
        game.movePointer(position);
        return window.cursor ? window.cursor->pixels : std::vector<std::uint32_t>();
    };

    const auto normal = cursorAfter({500, 400});
    // The arrows as the pointer shows them.
    const Bank061Binding arrows;
    const auto shown = [&](const FHandle<FPixmap>& arrow) {
        game.run([&] { game.application().showCursor(0, FCursor::createFromImage(arrow)); });
        game.frame();
        return window.cursor->pixels;
    };
    const auto up = shown(arrows.m_upCursor);
    const auto down = shown(arrows.m_downCursor);
    game.run([&] { game.application().showCursor(0, nullptr); });
    ASSERT_NE(up, down);

    EXPECT_EQ(cursorAfter({320, 210}), up);
    const int set = window.cursorsSet;
    EXPECT_EQ(cursorAfter({325, 220}), up);
    EXPECT_EQ(cursorAfter({330, 239}), up);
    EXPECT_EQ(window.cursorsSet, set) << "moves within a half set nothing";

    EXPECT_EQ(cursorAfter({330, 240}), down);
    EXPECT_EQ(cursorAfter({320, 270}), down);
    EXPECT_EQ(window.cursorsSet, set + 1);

    // Onto the next slot's upper half, then off the display: the arrow follows, then the usual pointer is back.
    EXPECT_EQ(cursorAfter({360, 210}), up);
    EXPECT_EQ(cursorAfter({500, 400}), normal);
    // Back onto the half it left, the arrow is shown again.
    EXPECT_EQ(cursorAfter({360, 210}), up);
    EXPECT_EQ(cursorAfter({500, 400}), normal);

    // A display that takes no presses shows no arrows.
    game.run([&] { dial->setEnabled(false); });
    EXPECT_EQ(cursorAfter({320, 210}), normal);
    EXPECT_EQ(cursorAfter({320, 270}), normal);
}
