#include "framework/core/FProcessModule.h"
#include "framework/ui/Effects.h"
#include "framework/ui/screen/FScreen.h"
#include "framework/ui/screen/FScreenModule.h"
#include "game/app/PlayerFiles.h"
#include "game/app/Portal.h"
#include "game_harness/GameRun.h"
#include "platform/HeadlessWindow.h"
#include "support/FrenchMarks.h"
#include "support/OrdinaryUser.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

#include <set>

using platform::WindowEvent;

namespace {

struct TimerScreen final : FScreen {
    FHandle<FTimer> timer = makeEffect<FTimer>();
};

/// A record that a checksum vouches for, and that is no roster.
struct Note {
    void serialize(FXmlSerializer& xml) { xml.serialize("text", text); }
    std::string text = "not a contestant";
};

/// The boxes that the game has put up for the player.
const std::vector<std::string>& errorBoxes()
{
    return dynamic_cast<platform::HeadlessDesktop&>(context().desktop()).errors;
}

/// A home where a file stands in the way of the folder that the game would save in.
std::string unwritableHome(const TemporaryFolder& home)
{
    home.write("file", "");
    return home.path("file/below");
}

/// Leaves a home whose save and the copy before it were both written by a game and then damaged.
void saveAndDamageBothCopies(const TemporaryFolder& home)
{
    {
        GameRun game({.home = home.path()});
        game.model().humanPlayer()->addWinnings(1000);
        game.send({WindowEvent::k_closeRequested});
    }
    home.write("VLVOOnlineSave.xml", "<scribble");
    home.write("VLVOOnlineSave.previous.xml", "<scrawl");
}

} // namespace

TEST(Application, ProfilesAndSettingsSurviveClosingTheWindow)
{
    const TemporaryFolder home;
    {
        GameRun game({.home = home.path()});
        game.model().humanPlayer()->addWinnings(1450);
        game.application().setVoiceVolume(20);
        game.application().setFullScreen(false);
        game.send({WindowEvent::k_closeRequested});
    }
    GameRun game({.home = home.path()});
    EXPECT_EQ(game.model().humanPlayer()->lifetimeWinnings(), 1450);
    EXPECT_EQ(game.application().settings().voiceVolume, 20);
    EXPECT_FALSE(game.application().settings().fullScreen);
}

TEST(Application, ADamagedSaveOrSettingsFileGivesWayToTheCopyBeforeAndIsKept)
{
    for (const std::string stem : {"VLVOOnlineSave", "VLVOOnlineParams"}) {
        const TemporaryFolder home;
        for (const int volume : {20, 9}) {
            GameRun game({.home = home.path()});
            game.model().humanPlayer()->addWinnings(1000);
            game.application().setVoiceVolume(volume);
            game.send({WindowEvent::k_closeRequested});
        }
        home.write(stem + ".xml", "<scribble");
        {
            GameRun game({.home = home.path()});
            const bool isSave = stem == "VLVOOnlineSave";
            EXPECT_EQ(game.model().humanPlayer()->lifetimeWinnings(), isSave ? 1000 : 2000) << stem;
            EXPECT_EQ(game.application().settings().voiceVolume, isSave ? 9 : 20) << stem;
            game.show(k_screenHub);
            game.send({WindowEvent::k_closeRequested});
        }
        EXPECT_EQ(home.run("cat " + stem + ".damaged1.xml"), "<scribble") << stem;
    }
}

TEST(Application, ClosingTheWindowOnAnyScreenEndsTheRunAndKeepsTheProfile)
{
    for (int id = k_screenGrandDial; id <= k_screenSplash; ++id) {
        const auto screen = static_cast<ScreenId>(id);
        const TemporaryFolder home;
        {
            GameRun game({.home = home.path()});
            if (screen == k_screenLoading || !service<FScreenModule>().factory().hasScreen(screen))
                continue;
            game.model().humanPlayer()->addWinnings(1450);
            // The title and the splash move on by themselves; the others stay until they are played.
            const bool staysUp = screen != k_screenTitle && screen != k_screenSplash;
            game.run([&] {
                game.application().showScreen(screen == k_screenHub || !staysUp ? screen
                                                                                : game.model().startMiniGame(screen));
            });
            game.advance(1500);
            if (staysUp) {
                ASSERT_EQ(game.application().currentScreenId(), screen);
            }
            game.send({WindowEvent::k_closeRequested});
            EXPECT_TRUE(service<FProcessModule>().isQuitting()) << id;
        }
        EXPECT_EQ(GameRun({.home = home.path()}).model().humanPlayer()->lifetimeWinnings(), 1450) << id;
    }
}

TEST(Application, AFolderThatCannotBeWrittenIsReportedOnceAndPlayGoesOn)
{
    const TemporaryFolder home;
    GameRun game({.home = unwritableHome(home)});
    game.application().saveProfile();
    game.application().saveParams();
    game.frame();
    EXPECT_THAT(errorBoxes(), testing::ElementsAre(testing::AllOf(
                                  testing::HasSubstr("could not be saved"), testing::HasSubstr(home.path("file/below")),
                                  testing::HasSubstr("Something stands where the file goes"),
                                  testing::Not(testing::HasSubstr("full")))));
}

/// A show saves its settings before its contestants, and a box about the settings says nothing of them.
TEST(Application, TheContestantsFailedSaveIsToldEvenAfterTheSettings)
{
    const TemporaryFolder home;
    GameRun game({.home = unwritableHome(home)});
    game.application().saveParams();
    game.application().saveParams();
    game.application().saveProfile();
    game.application().saveProfile();
    game.application().saveParams();
    game.frame();
    EXPECT_THAT(errorBoxes(), testing::ElementsAre(testing::StartsWith("Your settings could not be saved"),
                                                   testing::StartsWith("Your contestants could not be saved")));
}

TEST(Application, TheFailedSaveOfAQuitIsOnlyLogged)
{
    const TemporaryFolder home;
    GameRun game({.home = unwritableHome(home)});
    game.send({WindowEvent::k_closeRequested});
    game.frame();
    EXPECT_TRUE(service<FProcessModule>().isQuitting());
    EXPECT_THAT(errorBoxes(), testing::IsEmpty());
}

TEST(Application, AFailedSaveIsToldByItsCauseInThePlayersLanguage)
{
    struct Case {
        std::errc cause;
        std::string_view english;
        std::string_view french;
    };
    for (const Case& c : {Case{std::errc::no_space_on_device, "The disk is full", "Le disque est plein"},
                          Case{std::errc::read_only_file_system, "may not write", "n'a pas le droit"},
                          Case{std::errc::permission_denied, "may not write", "n'a pas le droit"},
                          Case{std::errc::too_many_symbolic_link_levels, "Something stands", "Quelque chose occupe"},
                          Case{std::errc::is_a_directory, "Something stands", "Quelque chose occupe"},
                          Case{std::errc::filename_too_long, "longer than the system allows", "plus long que ne"},
                          Case{std::errc::io_error, "The system refused", "Le système a refusé"}}) {
        const std::error_code code = std::make_error_code(c.cause);
        const std::string english = PlayerFiles::writeFailureText(PlayerFiles::Saved::k_contestants, "/home/a/Save.xml",
                                                                  code, Language::k_english);
        EXPECT_THAT(english,
                    testing::AllOf(testing::StartsWith("Your contestants could not be saved in\n/home/a/Save.xml"),
                                   testing::HasSubstr(c.english)));
        const std::string french = PlayerFiles::writeFailureText(PlayerFiles::Saved::k_settings, "/home/a/Params.xml",
                                                                 code, Language::k_french);
        EXPECT_THAT(french,
                    testing::AllOf(testing::StartsWith("Vos réglages n'ont pas pu"), testing::HasSubstr(c.french)));
    }
}

/// What the boxes about the saves say in French keeps its colons to the word before them, as the game's texts do.
TEST(Application, TheFrenchBoxesAboutTheSavesBindTheirColons)
{
    std::vector<std::string> texts;
    for (const std::errc cause : {std::errc::no_space_on_device, std::errc::permission_denied,
                                  std::errc::is_a_directory, std::errc::io_error}) {
        const std::error_code code = std::make_error_code(cause);
        for (const PlayerFiles::Saved saved : {PlayerFiles::Saved::k_contestants, PlayerFiles::Saved::k_settings})
            texts.push_back(PlayerFiles::writeFailureText(saved, "/home/a/Save.xml", code, Language::k_french));
        for (const bool olderLoaded : {false, true})
            for (const PlayerFiles::Saved saved : {PlayerFiles::Saved::k_contestants, PlayerFiles::Saved::k_settings})
                texts.push_back(
                    PlayerFiles::unreadableText(saved, olderLoaded, "/home/a/Save.xml", code, Language::k_french));
    }

    const TemporaryFolder home;
    saveAndDamageBothCopies(home);
    GameRun game({.language = Language::k_french, .home = home.path()});
    game.frame();
    ASSERT_THAT(errorBoxes(), testing::ElementsAre(testing::HasSubstr("endommagés")));
    texts.push_back(errorBoxes().front());

    for (const std::string& text : texts)
        EXPECT_EQ(looseFrenchMark(text), std::nullopt) << text;
}

TEST(Application, TheGameAndItsTimersStayPausedUntilEveryPauseHasEnded)
{
    GameRun game;
    auto& application = game.application();
    FTimer& timer = *game.show<TimerScreen>(k_screenTitle).timer;
    game.run([&] {
        timer.setPeriod(100);
        application.setPaused(true);
        application.setSuspended(true);
        application.setPaused(false);
        application.setPaused(false);
    });
    game.advance(1000);
    EXPECT_TRUE(timer.isRunning());
    EXPECT_TRUE(application.isPaused());

    application.setSuspended(false);
    game.advance(200);
    EXPECT_FALSE(timer.isRunning());
    EXPECT_FALSE(application.isPaused());
}

TEST(Application, WhenNeitherSaveCanBeReadThePlayerIsToldWhereTheFilesWereKept)
{
    const TemporaryFolder home;
    saveAndDamageBothCopies(home);
    GameRun game({.home = home.path()});
    game.frame();
    EXPECT_THAT(errorBoxes(),
                testing::ElementsAre(testing::AllOf(testing::HasSubstr("contestants could not be read"),
                                                    testing::HasSubstr("kept"), testing::HasSubstr(home.path()))));
    EXPECT_EQ(home.run("cat VLVOOnlineSave.damaged*.xml"), "<scribble<scrawl");
    EXPECT_EQ(home.run("ls VLVOOnlineSave.xml VLVOOnlineSave.previous.xml 2>/dev/null || true"), "");
}

/// Nothing is saved over a file that cannot be read, so the player is told that what he changes is not kept.
TEST(Application, SavesAndSettingsThatCannotBeOpenedAreSaidSoAndLeftAsTheyAre)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Kind {
        std::string file;
        std::vector<std::string> english, french;
        /// Changes what the file keeps, by a step, and saves it.
        std::function<void(GameRun&, int)> change;
        std::function<int(const GameRun&)> kept;
        int steps[2];
        /// What the game has with the older pair, with none, and with both once they can be read again.
        int older, none, both;
    };
    const Kind kinds[] = {
        {"VLVOOnlineSave",
         {"could not be read", "may not read it"},
         {"pu être lu", "pas le droit de le lire"},
         [](GameRun& game, int winnings) {
             game.model().humanPlayer()->addWinnings(winnings);
             game.application().saveProfile();
         },
         [](const GameRun& game) { return game.model().humanPlayer()->lifetimeWinnings(); },
         {1000, 1000},
         1000,
         0,
         2000},
        {"VLVOOnlineParams",
         {"settings", "could not be read", "may not read it"},
         {"réglages", "pu être lu", "pas le droit de le lire"},
         [](GameRun& game, int volume) {
             game.application().setVoiceVolume(volume);
             game.application().saveParams();
         },
         [](const GameRun& game) { return game.application().settings().voiceVolume; },
         {20, 9},
         20,
         GameSettings().voiceVolume,
         9},
    };
    for (const Kind& kind : kinds) {
        // Both pairs, and the latest only: then the one before it is played.
        for (const bool olderLoaded : {false, true}) {
            const std::string locked =
                olderLoaded ? kind.file + ".crc" : kind.file + ".xml " + kind.file + ".previous.crc";
            const TemporaryFolder home;
            for (const int step : kind.steps) {
                GameRun game({.home = home.path()});
                kind.change(game, step);
                game.send({WindowEvent::k_closeRequested});
            }
            home.run(fmt::format("chmod 000 {}", locked));
            const auto files = [&] {
                return home.run(fmt::format("ls -l --time-style=+%s.%N {}* | cut -d' ' -f1,5-", kind.file));
            };
            const std::string before = files();

            EXPECT_EXIT(
                asOrdinaryUser(home.path(),
                               [&] {
                                   for (const auto& [language, words] : {std::pair{Language::k_english, kind.english},
                                                                         {Language::k_french, kind.french}}) {
                                       GameRun game({.language = language, .home = home.path()});
                                       game.frame();
                                       std::vector<testing::Matcher<const std::string&>> said;
                                       for (const std::string& word : words)
                                           said.push_back(testing::HasSubstr(word));
                                       said.push_back(testing::HasSubstr(home.path(kind.file)));
                                       EXPECT_THAT(errorBoxes(), testing::ElementsAre(testing::AllOfArray(said)));
                                       EXPECT_EQ(kind.kept(game), olderLoaded ? kind.older : kind.none);
                                       kind.change(game, 5);
                                       game.send({WindowEvent::k_closeRequested});
                                   }
                               }),
                testing::ExitedWithCode(0), "")
                << locked;
            EXPECT_EQ(files(), before) << "nothing set aside or written";
            home.run(fmt::format("chmod 644 {}", locked));
            EXPECT_EQ(kind.kept(GameRun({.home = home.path()})), kind.both) << locked;
        }
    }
}

TEST(Application, NoSaveFileIsWrittenBeforeThereIsAContestant)
{
    const TemporaryFolder home;
    {
        GameRun game({.home = home.path()});
        game.model().roster() = Roster();
        game.send({WindowEvent::k_closeRequested});
    }
    EXPECT_EQ(home.run("ls"), "VLVOOnlineParams.crc\nVLVOOnlineParams.xml\n");
}

TEST(Application, ASaveThatVerifiesButHoldsNoContestantsIsAFirstRun)
{
    const TemporaryFolder home;
    Note note;
    CheckedFile(home.path("VLVOOnlineSave")).write(note);
    GameRun game({.home = home.path()});
    ASSERT_THAT(game.model().roster().profiles(), testing::SizeIs(1));
    EXPECT_EQ(game.model().humanPlayer()->getName(), L"NOOR");
}

TEST(Application, EachKindOfCursorShowsItsOwnPicture)
{
    GameRun game;
    std::vector<std::vector<std::uint32_t>> pictures;
    for (const CursorType type :
         {CursorType::k_pointer, CursorType::k_grab, CursorType::k_hand, CursorType::k_system}) {
        game.run([&] { game.application().changeCursor(type); });
        game.frame();
        const std::optional<platform::CursorImage>& shown = game.headlessWindow().state().cursor;
        pictures.push_back(shown ? shown->pixels : std::vector<std::uint32_t>{});
        EXPECT_TRUE(game.headlessWindow().state().cursorShown);
    }
    // The system's own cursor is the one without a picture of the game's.
    EXPECT_THAT(pictures, testing::ElementsAre(testing::Not(testing::IsEmpty()), testing::Not(testing::IsEmpty()),
                                               testing::Not(testing::IsEmpty()), testing::IsEmpty()));
    EXPECT_THAT(std::set(pictures.begin(), pictures.end()), testing::SizeIs(4));
    game.run([&] { game.application().changeCursor(CursorType::k_hidden); });
    game.frame();
    EXPECT_FALSE(game.headlessWindow().state().cursorShown);
}

// As the game starts, the window gets its icon at each size. The icon is round, on clear corners, with the bird's red
// beak above the middle, looking right: so it stands the right way up, the top row first.
TEST(Application, GivesTheWindowItsIconAtTheSizesThatWindowManagersAskFor)
{
    GameRun game({.fromTheStart = true});
    game.frame();
    std::vector<int> sides;
    for (const platform::IconImage& image : game.headlessWindow().state().icon) {
        const int side = image.size.width;
        SCOPED_TRACE(side);
        sides.push_back(side);
        ASSERT_EQ(image.size.height, side);
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(side * side));
        const auto at = [&](int x, int y) {
            return FColor::fromArgb(image.pixels[static_cast<std::size_t>(y * side + x)]);
        };
        EXPECT_EQ(at(0, 0).a, 0);
        EXPECT_EQ(at(side / 2, side / 2).a, 255);
        int beakAbove = 0;
        int beakBelow = 0;
        int beakLeft = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const FColor colour = at(x, y);
                if (colour.a < 128 || colour.r < 200 || colour.g > 120 || colour.b > 100)
                    continue;
                ++(y < side / 2 ? beakAbove : beakBelow);
                beakLeft += x < side / 2;
            }
        }
        EXPECT_GT(beakAbove, 0);
        EXPECT_EQ(beakBelow, 0);
        EXPECT_EQ(beakLeft, 0);
    }
    EXPECT_THAT(sides, testing::ElementsAre(16, 32, 48, 64));
}

TEST(Application, AScreenChangedWhileMinimisedStaysPausedUntilTheWindowIsBack)
{
    GameRun game;
    game.send({WindowEvent::k_minimized});
    game.run([&] { game.application().goToScreen(k_screenTitle); });
    EXPECT_TRUE(game.application().isPaused());
    game.send({WindowEvent::k_restored});
    EXPECT_FALSE(game.application().isPaused());
}

TEST(Portal, ItsOptionsAreReadAndTheProductTextsAreInTheFirstLanguageOnlyForNumberOne)
{
    struct Case {
        std::optional<std::string_view> file;
        bool clickableAds;
        Language language;
    };
    for (const auto& [file, clickableAds, language] :
         {Case{std::nullopt, false, Language::k_english},
          {"<root><language>1</language></root>", false, Language::k_english},
          {"<root><language>01</language></root>", false, Language::k_english},
          {"<root><allowsClickableAds>true</allowsClickableAds><language>2</language></root>", true,
           Language::k_french},
          {"<root><language>3</language></root>", false, Language::k_french}}) {
        TestContext context;
        if (file)
            context.addFile("OnlineParams.xml", *file);
        const OnlineParams params = OnlineParams::load();
        EXPECT_EQ(params.allowsClickableAds, clickableAds) << file.value_or("none");
        EXPECT_EQ(params.language, language) << file.value_or("none");
    }
}

TEST(Application, ShowsDealEveryPricingGameThatTheGameHas)
{
    GameRun game;
    std::set<ScreenId> dealt;
    game.run([&] {
        VLVOModel& model = game.model();
        const ProfileList players{model.humanPlayer(), model.roster().createProfile()};
        // Four a show, and none twice until all have been dealt.
        for (std::size_t show = 0; show < k_pricingGameCount / 4 + 1; ++show) {
            model.startMultiShow(players);
            for (const GameChoice& choice : model.show().gameChoices)
                dealt.insert(choice.game);
        }
    });
    EXPECT_EQ(dealt.size(), k_pricingGameCount);
}
