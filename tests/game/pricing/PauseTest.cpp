#include "framework/ui/widgets/FLabel.h"
#include "game/screen/PricingGameScreen.h"
#include "game/widgets/BackgroundLights.h"
#include "game_harness/GameRun.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

/// Where every widget of the game stands, how it looks and what it says; the pause menu and the bulbs of the border,
/// which go on chasing, left out.
void describeStill(const FWidget& widget, const OverlayScreen& screen, std::wostringstream& out)
{
    if (&widget == screen.m_pauseMenuLayer.get() || dynamic_cast<const BackgroundLights*>(&widget))
        return;
    const FRect rect = widget.screenRect();
    out << ApplicationDriver::nameOf(widget).c_str() << L' ' << rect.left << L',' << rect.top << L' ' << rect.width()
        << L'x' << rect.height() << L' ' << widget.isVisible() << L' ' << widget.getAlpha() << L' '
        << widget.getRotation();
    if (const auto* label = dynamic_cast<const FLabel*>(&widget); label && label->getText())
        out << L" \"" << *label->getText() << L'"';
    out << L'\n';
    if (const auto* container = dynamic_cast<const FWidgetContainer*>(&widget))
        for (const FHandle<FWidget>& child : container->children())
            describeStill(*child, screen, out);
}

std::wstring stillOf(const OverlayScreen& screen)
{
    std::wostringstream out;
    describeStill(screen, screen, out);
    return out.str();
}

} // namespace

class PricingPauseTest : public testing::TestWithParam<ScreenId> {};

// From the opening to the first thing asked of the player, every game moves its doors, cameras, cards, covers and
// counters, and types its lines; whenever the pause menu is up, nothing of it moves on.
TEST_P(PricingPauseTest, APauseAtAnyMomentOfTheOpeningHoldsTheGameStill)
{
    GameRun game;
    auto& screen = dynamic_cast<PricingGameScreen&>(game.show(game.model().startMiniGame(GetParam())));
    for (int moment = 0; moment < 120; ++moment) {
        game.advance(330);
        game.run([&] { screen.pauseGame(); });
        game.advance(100);
        const std::wstring held = stillOf(screen);
        game.advance(1500);
        ASSERT_EQ(stillOf(screen), held) << "paused after " << moment << " steps";
        game.run([&] { screen.resumeGame(); });
    }
    EXPECT_FALSE(screen.isFinished());
}

INSTANTIATE_TEST_SUITE_P(KestrelToGodwit, PricingPauseTest, testing::Range(k_screenKestrel, k_screenHarrier),
                         [](const testing::TestParamInfo<ScreenId>& test) {
                             return "Screen" + std::to_string(static_cast<int>(test.param));
                         });
