#include "game/screen/CarriedPiece.h"

#include "game/screen/PrizeRevealGameScreen.h"
#include "game_harness/GameRun.h"
#include "platform/HeadlessWindow.h"

#include <gtest/gtest.h>

namespace {

/// A screen with a tray of two pieces and nothing else to do.
struct TrayScreen : PrizeRevealGameScreen {
    TrayScreen()
    {
        tray->setRect({300, 200, 500, 300});
        for (const FHandle<FImage>& piece : pieces)
            piece->setSize({40, 40});
        pieces[1]->setPosition({60, 10});
    }

    FHandle<FWidgetContainer> tray = makeChild<FWidgetContainer>();
    std::array<FHandle<FImage>, 2> pieces{tray->makeChild<FImage>(), tray->makeChild<FImage>()};
    CarriedPiece carried{*this};
};

class CarriedPieceTest : public testing::Test {
protected:
    std::optional<FRect> confinement() const
    {
        return dynamic_cast<platform::HeadlessWindow&>(context().window()).state().confinement;
    }
    CursorType cursor() const { return game.application().cursorType(); }
    std::size_t depthOf(const FWidget& piece) const
    {
        const auto& children = screen.tray->children();
        return static_cast<std::size_t>(std::ranges::find(children, screen.tray->findChildHandle(piece)) -
                                        children.begin());
    }

    GameRun game;
    TrayScreen& screen = game.show<TrayScreen>((game.model().startMiniGame(k_screenStarling), k_screenStarling));
};

} // namespace

TEST_F(CarriedPieceTest, APiecePickedUpFollowsThePointerWithTheGrabCursorAndTakesNoInput)
{
    FImage& piece = *screen.pieces[0];
    game.run([&] { screen.carried.pickUp(screen.pieces[0], {320, 220}); });
    game.frame();
    EXPECT_EQ(piece.getParent(), &screen);
    EXPECT_EQ(piece.getCenter(), (FPoint{320, 220}));
    EXPECT_TRUE(piece.ignoresInput());
    EXPECT_EQ(cursor(), CursorType::k_grab);
    EXPECT_EQ(confinement(), screen.getRect());

    game.run([&] { screen.carried.follow({600, 450}, FSize{30, 30}); });
    game.frame();
    EXPECT_EQ(piece.getRect(), (FRect{585, 435, 615, 465}));
    EXPECT_EQ(screen.carried.screenPosition(), (FPoint{585, 435}));
    EXPECT_EQ(game.widgetAt({600, 450}) == &piece, false) << "the piece must not catch the pointer it follows";
}

TEST_F(CarriedPieceTest, ARefusedDropPutsThePieceBackAsItWasAndFreesThePointer)
{
    FImage& piece = *screen.pieces[0];
    const FRect home = piece.getRect();
    game.run([&] {
        screen.carried.pickUp(screen.pieces[0], {320, 220}, FSize{24, 24});
        screen.carried.follow({700, 100});
    });
    game.frame();
    game.run([&] { screen.carried.putBack(); });
    game.frame();
    EXPECT_FALSE(screen.carried.isCarrying());
    EXPECT_EQ(piece.getParent(), screen.tray.get());
    EXPECT_EQ(piece.getRect(), home);
    EXPECT_LT(depthOf(piece), depthOf(*screen.pieces[1])) << "back behind the piece that lay in front of it";
    EXPECT_FALSE(piece.ignoresInput());
    EXPECT_EQ(cursor(), CursorType::k_pointer);
    EXPECT_FALSE(confinement());
}

TEST_F(CarriedPieceTest, APieceLetGoStaysWhereItWasForTheGameToTakeOn)
{
    FHandle<FWidget> dropped;
    game.run([&] {
        screen.carried.pickUp(screen.pieces[1], {400, 250});
        screen.carried.follow({500, 120});
        dropped = screen.carried.letGo();
    });
    game.frame();
    EXPECT_EQ(dropped, screen.pieces[1]);
    EXPECT_EQ(dropped->getParent(), &screen);
    EXPECT_EQ(dropped->getCenter(), (FPoint{500, 120}));
    EXPECT_EQ(cursor(), CursorType::k_pointer);
    EXPECT_FALSE(confinement());
}

/// On a layer of its own, the piece is centred on the pointer in the layer's coordinates and rides in front of the
/// layer's other children. Taking up another piece puts the first back where it lay.
TEST_F(CarriedPieceTest, APieceRidesInFrontOnItsLayerAndTakingAnotherPutsItBack)
{
    CarriedPiece onTray{*screen.tray};
    const FRect home = screen.pieces[0]->getRect();
    game.run([&] { onTray.pickUp(screen.pieces[0], {450, 260}); });
    game.frame();
    EXPECT_EQ(screen.pieces[0]->getCenter(), (FPoint{150, 60}));
    EXPECT_EQ(onTray.screenPosition(), (FPoint{430, 240}));
    EXPECT_EQ(depthOf(*screen.pieces[0]), screen.tray->children().size() - 1);

    game.run([&] { onTray.pickUp(screen.pieces[1], {350, 220}); });
    game.frame();
    EXPECT_EQ(onTray.piece(), screen.pieces[1]);
    EXPECT_EQ(screen.pieces[0]->getRect(), home);
    EXPECT_FALSE(screen.pieces[0]->ignoresInput());
    game.run([&] { onTray.putBack(); });
}
