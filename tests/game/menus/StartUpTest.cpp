#include "framework/core/FLog.h"
#include "framework/graphics/FMaterial.h"
#include "framework/ui/screen/FScreen.h"
#include "framework/ui/widgets/FImage.h"
#include "framework/ui/widgets/FLabel.h"
#include "game/menus/SplashScreen.h"
#include "game/model/GameLog.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

TEST(StartUp, TheSplashIgnoresPressesWaitsWhileMinimisedAndLoadsTheGameForTheHub)
{
    GameRun game({.fromTheStart = true});
    service<FScreenModule>().factory().addScreen<FScreen>(k_screenHub);
    game.waitForScreen(k_screenSplash);
    game.click(FPoint{400, 300});
    game.send({platform::WindowEvent::k_minimized});
    game.advance(20'000);
    game.send({platform::WindowEvent::k_restored});
    game.advance(14'000);
    EXPECT_EQ(game.application().currentScreenId(), k_screenSplash);

    game.waitForScreen(k_screenHub, 2000);
    EXPECT_GT(game.model().products().productCount(), 0);
    EXPECT_TRUE(game.application().flags().firstRun);
}

TEST(StartUp, TheLoadingAndTitleScreensPassOnByThemselvesAndTheSplashAgainToTheHub)
{
    GameRun game;
    service<FScreenModule>().factory().addScreen<FScreen>(k_screenHub);
    game.run([&] { game.application().goToScreen(k_screenTitle); });
    game.waitForScreen(k_screenSplash, 1000);
    EXPECT_TRUE(game.application().flags().loadingDone);
    game.waitForScreen(k_screenHub, 40'000);
}

TEST(StartUp, TheTitleScreenWaitsOutAPauseButAClickLeavesItAtOnce)
{
    for (const bool clicks : {false, true}) {
        GameRun game;
        game.run([&] { game.application().setPaused(true); });
        game.show(k_screenTitle);
        game.advance(5000);
        EXPECT_EQ(game.application().currentScreenId(), k_screenTitle);
        // It goes on by itself once the pause is over, and at a click without waiting for that.
        if (clicks)
            game.click(FPoint{400, 300});
        else
            game.run([&] { game.application().setPaused(false); });
        game.waitForScreen(k_screenSplash, 100);
    }
}

// However long the screens between leave it undrawn, it draws at once: nothing of it is decoded or sent again.
TEST(StartUp, TheLoadingScreenKeepsItsPicturesAndLettersOnTheDeviceFromOneVisitToTheNextAndLooksTheSame)
{
    GameRun game({.pictures = true});
    service<FScreenModule>().factory().addScreen<FScreen>(k_screenHub);
    struct Visit {
        std::vector<FHandle<FPixmap>> pictures;
        std::vector<FHandle<FPixmap>> atlases;
        Bitmap look;
    };
    const auto visitLoading = [&] {
        game.run([&] { game.application().goToScreen(k_screenHub); });
        EXPECT_TRUE(game.runUntil([&] { return game.application().currentScreenId() == k_screenLoading; }, 1000));
        Visit visit{.look = game.takePicture()};
        for (const FHandle<FWidget>& child : game.application().currentScreen()->children())
            if (const auto image = std::dynamic_pointer_cast<FImage>(child))
                visit.pictures.push_back(image->getImage());
            else if (const auto label = std::dynamic_pointer_cast<FLabel>(child))
                visit.atlases.push_back(label->getFont()->atlas());
        game.waitForScreen(k_screenHub, 1000);
        return visit;
    };

    const Visit first = visitLoading();
    ASSERT_FALSE(first.pictures.empty());
    ASSERT_FALSE(first.atlases.empty());
    EXPECT_NE(first.look.at(400, 100), FColor::rgba(0, 0, 0)); // The backdrop, not an empty frame.
    for (const FHandle<FPixmap>& picture : first.pictures)
        EXPECT_TRUE(picture->isReady());

    // Longer than the renderer leaves the texture of a picture that no frame draws.
    game.advance(35'000);
    for (const auto& pictures : {first.pictures, first.atlases})
        for (const FHandle<FPixmap>& picture : pictures)
            EXPECT_TRUE(FMaterial::of(*picture)->hasTexture()) << picture->name();
    const Visit second = visitLoading();
    EXPECT_EQ(second.pictures, first.pictures);
    EXPECT_EQ(second.atlases, first.atlases);
    EXPECT_TRUE(second.look == first.look);
}

TEST(StartUp, EachShowingOfTheSameSplashStartsTheNextLoadingStepEarlyUntilTheLastHasRun)
{
    GameRun game({.quiet = false});
    service<FScreenModule>().factory().addScreen<FScreen>(k_screenHub);
    std::vector<std::string> kickStarts;
    setLogOutput([&](std::string_view line) {
        if (const auto at = line.find("KickStart Loading "); at != std::string_view::npos)
            kickStarts.emplace_back(line.substr(at + 18, line.find(':', at) - at - 18));
    });
    FScreen& splash = game.show(k_screenSplash);
    for (int showing = 1; showing < 10; ++showing)
        game.run([&] { splash.onPrime(); });
    setLogOutput({});
    EXPECT_THAT(kickStarts, testing::ElementsAre("0", "1", "2", "3", "4", "5", "6", "7"));
}

TEST(StartUp, TheBadgeFadesInAndTheTitleWaitsUnderTheLastFilmsFade)
{
    GameRun game({.fromTheStart = true});
    service<FScreenModule>().factory().addScreen<FScreen>(k_screenHub);
    auto& splash = dynamic_cast<SplashScreen&>(game.waitForScreen(k_screenSplash));
    EXPECT_TRUE(game.runUntil([&] { return splash.m_logoGroup->isVisible(); }, 30'000));
    EXPECT_LT(splash.m_logo->getAlpha(), 60);
    // The notice's words went with it.
    EXPECT_FALSE(splash.m_noticeLabel->isVisible());
    // It shrinks as it goes.
    float lastScale = 0;
    EXPECT_TRUE(game.runUntil(
        [&] {
            if (!splash.m_logoGroup->isVisible())
                return true;
            lastScale = splash.m_logoGroup->getOwnScale().x;
            return false;
        },
        10'000));
    EXPECT_LT(lastScale, 0.85f);
    EXPECT_TRUE(game.runUntil([&] { return splash.m_filmImage->getAlpha() < 200; }, 60'000));
    EXPECT_TRUE(splash.m_finalPicture->isVisible());
}

TEST(StartUp, TheNoticesWordsFadeWithItsCardAsItsHeadingDoes)
{
    GameRun game({.fromTheStart = true, .pictures = true});
    game.waitForScreen(k_screenSplash);
    const auto darkest = [](const Bitmap& picture, const FRect& area) {
        int found = 255 * 3;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const FColor c = picture.at(x, y);
                found = std::min(found, c.r + c.g + c.b);
            }
        return found;
    };
    const FRect heading = FRect::at({230, 222}, {340, 44});
    const FRect words = FRect::at({165, 300}, {470, 116});
    const Bitmap shown = game.takePicture();
    ASSERT_NEAR(darkest(shown, words), darkest(shown, heading), 30);
    // Half way through the card's fade and near its end, the words are still as dark as the heading.
    for (const int at : {3450, 3650}) {
        game.advance(at - game.now());
        const Bitmap fading = game.takePicture();
        EXPECT_NEAR(darkest(fading, words), darkest(fading, heading), 30) << at;
    }
}
