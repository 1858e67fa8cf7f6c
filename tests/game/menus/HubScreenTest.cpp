#include "framework/core/FString.h"
#include "framework/files/FFileEntry.h"
#include "framework/files/FFileModule.h"
#include "game/menus/GamePickerScreen.h"
#include "game/menus/HubRun.h"
#include "game/menus/hub/GalleryEntries.h"
#include "game/widgets/ContestantNamePlate.h"

#include <fmt/core.h>

namespace {

std::size_t entryOf(ScreenId game)
{
    return std::ranges::find(GalleryEntryOrder, game) - GalleryEntryOrder.begin();
}

using GameChoices = std::array<GameChoice, Show::k_multiplayerRounds>;

/// The picker of a show of two friends with these games to choose from; unless told otherwise its first slot is
/// played and its second holds no pricing game.
GamePickerScreen& showPickerOfTwo(GameRun& game,
                                  const GameChoices& choices = {
                                      {{k_screenHeron, true}, {k_screenHub}, {k_screenStarling}, {k_screenIbis}}})
{
    Show& show = game.model().show();
    game.run([&] {
        game.model().startMultiShow({game.model().humanPlayer(), game.model().roster().createProfile()});
        show.biddingRanking = {show.contestants[0], show.contestants[1]};
        ASSERT_EQ(game.model().nextGamePhase(), k_screenGamePicker);
        show.gameChoices = choices;
    });
    return dynamic_cast<GamePickerScreen&>(game.show(k_screenGamePicker));
}

void collectButtons(FWidget& widget, std::vector<FButton*>& buttons)
{
    if (auto* button = dynamic_cast<FButton*>(&widget))
        buttons.push_back(button);
    if (const auto* container = dynamic_cast<const FWidgetContainer*>(&widget)) {
        for (const auto& child : container->children())
            collectButtons(*child, buttons);
    }
}

TEST(HubScreenTest, EveryButtonDoesSomething)
{
    HubRun game;
    std::vector<FButton*> buttons;
    collectButtons(game.hub, buttons);
    EXPECT_GT(buttons.size(), 100);
    // The volume sliders are dragged.
    std::erase_if(buttons, [&](const FButton* button) {
        return std::ranges::count(game.hub.m_volumeTracks, button, &FHandle<FButton>::get) +
               std::ranges::count(game.hub.m_volumeKnobs, button, &FHandle<FButton>::get);
    });
    for (FButton* button : buttons) {
        const FPoint corner = button->mapToScreen({});
        EXPECT_TRUE(button->hasClickListener())
            << FString::toUtf8(textOf(button->caption().getText())) << " at " << corner.x << ',' << corner.y;
    }
}

TEST(HubScreenTest, PressesDuringASlideAreIgnored)
{
    HubRun game;
    HubScreen& hub = game.hub;
    game.click(*hub.m_solo);
    game.click(*hub.m_outfitButton);
    game.click(hub.m_animationPerch->mapToScreen(hub.m_animation->getCenter()));
    game.advance(1000);
    EXPECT_EQ(game.panel(), HubPanel::k_solo);
    EXPECT_FALSE(hub.m_loadingCover->isVisible());
    EXPECT_TRUE(game.canReach(*hub.m_playSeason));
    EXPECT_FALSE(game.canReach(*hub.m_gallery));

    // A board on its way out takes no press either: an item picked from the leaving wardrobe is not put on.
    game.use(hub.m_soloBackButton);
    game.use(hub.m_outfitButton);
    const int worn = game.player().look.item(k_itemHairstyle);
    const FButton& other = game.cell(1);
    game.click(*hub.m_cancelButton);
    game.advance(100);
    game.click(other.mapToScreen({other.getWidth() / 2, other.getHeight() / 2}));
    EXPECT_TRUE(game.runUntil([&] { return !hub.panels().isBusy(); }));
    EXPECT_EQ(game.player().look.item(k_itemHairstyle), worn);
}

TEST(HubScreenTest, EachButtonOfTheMainMenuOpensItsOwnBoard)
{
    const std::pair<const FHandle<FButton> HubScreen::*, HubPanel> cases[] = {
        {&HubScreen::m_solo, HubPanel::k_solo},           {&HubScreen::m_friends, HubPanel::k_playerCount},
        {&HubScreen::m_gallery, HubPanel::k_gallery},     {&HubScreen::m_profilesButton, HubPanel::k_profiles},
        {&HubScreen::m_outfitButton, HubPanel::k_outfit}, {&HubScreen::m_about, HubPanel::k_about},
        {&HubScreen::m_signButton, HubPanel::k_about},
    };
    for (const auto& [button, board] : cases) {
        HubRun game;
        game.use(game.hub.*button);
        EXPECT_EQ(game.panel(), board) << static_cast<int>(board);
    }
}

/// The sign opens the About board from wherever its plate is drawn, and from nowhere beyond it: found in the picture
/// along the plate's middle lines, each edge answers a pixel inside and not two pixels out.
TEST(HubScreenTest, TheSignTakesTheClickOnAllOfItsPlateAndNoFurther)
{
    HubRun game({.pictures = true});
    const FWidgetContainer& sign = *game.hub.m_sign;
    FImage& plate = childOf<FImage>(sign);
    const Bitmap shown = game.takePicture();
    game.run([&] { plate.setVisible(false); });
    const Bitmap bare = game.takePicture();
    game.run([&] { plate.setVisible(true); });
    // The glow about the plate and its soft shadow change the picture a little; the plate itself, a lot.
    const auto drawn = [&](FPoint point) {
        return colorDistance(shown.at(point.x, point.y), bare.at(point.x, point.y)) > 128;
    };

    // Down the sign's middle column, and across the row halfway between the plate's top and bottom there.
    const int across = sign.screenRect().center().x;
    int top = 0;
    while (top < shown.size.height && !drawn({across, top}))
        ++top;
    int bottom = shown.size.height - 1;
    while (bottom > top && !drawn({across, bottom}))
        --bottom;
    const int down = (top + bottom) / 2;
    int left = 0;
    while (left < across && !drawn({left, down}))
        ++left;
    int right = shown.size.width - 1;
    while (right > across && !drawn({right, down}))
        --right;
    ASSERT_LT(top, bottom);

    const struct {
        const char* edge;
        FPoint inside;
        FPoint outside;
    } edges[] = {
        {"left", {left + 1, down}, {left - 2, down}},
        {"right", {right - 1, down}, {right + 2, down}},
        {"top", {across, top + 1}, {across, top - 2}},
        {"bottom", {across, bottom - 1}, {across, bottom + 2}},
    };
    for (const auto& [edge, inside, outside] : edges) {
        EXPECT_EQ(game.widgetAt(inside), game.hub.m_signButton.get()) << edge << " edge, inside";
        EXPECT_NE(game.widgetAt(outside), game.hub.m_signButton.get()) << edge << " edge, outside";
    }
    game.click(FPoint{left + 1, down});
    EXPECT_TRUE(game.runUntil([&] { return !game.hub.panels().isBusy(); }));
    EXPECT_EQ(game.panel(), HubPanel::k_about);
}

TEST(HubScreenTest, TheSignAndTheButtonsRoundTheEdgeShowOnlyWhereTheyLeadSomewhere)
{
    struct Case {
        const char* board;
        const FHandle<FButton> HubScreen::*button;
        bool menu;   // the quit button, the sign, and the contestants' and the wardrobe's buttons
        bool cancel; // the way back from a page
    };
    const Case cases[] = {
        {"solo", &HubScreen::m_solo, true, false},
        {"friends", &HubScreen::m_friends, true, false},
        {"gallery", &HubScreen::m_gallery, false, true},
        {"contestants", &HubScreen::m_profilesButton, false, true},
        {"wardrobe", &HubScreen::m_outfitButton, false, true},
        {"options", &HubScreen::m_openOptionsButton, false, false},
        {"about", &HubScreen::m_about, false, false},
    };
    for (const auto& [board, button, menu, cancel] : cases) {
        HubRun game;
        HubScreen& hub = game.hub;
        const auto expectRound = [&](bool withMenu, bool withCancel, const char* when) {
            EXPECT_EQ(game.canReach(*hub.m_exitButton), withMenu) << board << when;
            EXPECT_EQ(game.canReach(*hub.m_signButton), withMenu) << board << when;
            EXPECT_EQ(game.canReach(*hub.m_profilesButton), withMenu) << board << when;
            EXPECT_EQ(game.canReach(*hub.m_outfitButton), withMenu) << board << when;
            EXPECT_EQ(game.canReach(*hub.m_cancelButton), withCancel) << board << when;
        };
        expectRound(true, false, " before");
        game.use(hub.*button);
        expectRound(menu, cancel, "");
        if (cancel) {
            game.use(hub.m_cancelButton);
            expectRound(true, false, " after");
        }
    }
}

TEST(HubScreenTest, ABoardLeavesIn400MsAndTheEditorIn800)
{
    HubRun game;
    HubScreen& hub = game.hub;
    const auto expectLeavesIn = [&](const FHandle<FButton>& button, const FWidget& leaving, int ms) {
        // The press and the release take a frame each.
        game.click(*button);
        game.advance(ms - 64);
        EXPECT_TRUE(leaving.isVisible()) << ms;
        game.advance(48);
        EXPECT_FALSE(leaving.isVisible()) << ms;
        EXPECT_TRUE(game.runUntil([&] { return !hub.panels().isBusy(); }));
    };
    expectLeavesIn(hub.m_profilesButton, *hub.m_mainMenuPanel, 400);
    expectLeavesIn(hub.m_cancelButton, *hub.m_editorPanel, 800);
    expectLeavesIn(hub.m_gallery, *hub.m_mainMenuPanel, 400);

    // The gallery's pages turn in 400 ms, and the arrows wait for it.
    game.advance(700);
    game.click(*hub.m_nextPageButton);
    game.advance(336);
    EXPECT_FALSE(hub.m_previousPageButton->isEnabled());
    game.advance(48);
    EXPECT_TRUE(hub.m_previousPageButton->isEnabled());
}

TEST(HubScreenTest, TheSoloButtonsAskTheCallDownForANewSeasonOrShow)
{
    for (const ShowMode mode : {ShowMode::k_season, ShowMode::k_oneShow}) {
        HubRun game({}, [](HubRun& run) { run.model().show().inProgress = true; });
        service<FScreenModule>().factory().addScreen<FScreen>(k_screenSummons);
        game.use(game.hub.m_solo);
        game.click(mode == ShowMode::k_season ? *game.hub.m_playSeason : *game.hub.m_playShow);
        game.waitForScreen(k_screenSummons);
        EXPECT_EQ(game.model().show().mode, mode);
        EXPECT_FALSE(game.model().show().inProgress);
    }
}

TEST(HubScreenTest, TheHubTellsTheRankOfTheLastSeasonAndNoReplayOrFriendsShowOutlivesTheWayBack)
{
    HubRun game({}, [](HubRun& run) {
        run.player().addWinnings(60'000);
        run.player().updateBests();
        run.model().show().isSingleGame = true;
        run.model().show().mode = ShowMode::k_multiplayer;
    });
    // The second rank starts at $50,000, and among friends the plates tell none.
    EXPECT_EQ(childOf<ContestantNamePlate>(*game.hub.m_namePlateHolder).tagColor(), 2);
    // A show started next is a whole show, not another replay of one game.
    service<FScreenModule>().factory().addScreen<FScreen>(k_screenSummons);
    game.use(game.hub.m_solo);
    game.click(*game.hub.m_playShow);
    game.waitForScreen(k_screenSummons);
    EXPECT_FALSE(game.model().show().isSingleGame);
}

TEST(HubScreenTest, TheCreditsRollAgainAndClosingTheOptionsSavesThem)
{
    const TemporaryFolder home;
    {
        HubRun game({.home = home.path()});
        HubScreen& hub = game.hub;
        game.use(hub.m_openOptionsButton);
        game.use(hub.m_fullScreenToggle);
        game.use(hub.m_optionsExtraButton);

        // The version is one line with the word, spaced as the font spaces it.
        EXPECT_EQ(textOf(hub.m_versionLabel->getText()), L"Version " + getVersion());
        const auto& lines = hub.m_creditsRoll->children();
        // Each role stands on its names, and 20 pixels part them from the next role, and the last from the end.
        for (std::size_t line = 1; line < lines.size(); ++line)
            EXPECT_EQ(lines[line]->getTop() - lines[line - 1]->getBottom(), line % 2 == 0 ? 20 : 0) << line;
        EXPECT_EQ(hub.m_creditsRoll->columnHeight() - lines.back()->getBottom(), 20);
        // Slowly enough to be read: a pixel every 28 ms.
        const int offset = hub.m_creditsRoll->getContentOffset().y;
        game.advance(2800);
        EXPECT_NEAR(hub.m_creditsRoll->getContentOffset().y - offset, 100, 2);
        EXPECT_TRUE(lines.front()->isVisible());
        EXPECT_FALSE(lines.back()->isVisible());
        EXPECT_TRUE(game.runUntil([&] { return lines.back()->isVisible(); }, 60'000));
        EXPECT_FALSE(lines.front()->isVisible());
        // Coming back starts the roll from below the window again.
        game.use(hub.m_creditsBackButton);
        game.use(hub.m_optionsExtraButton);
        EXPECT_LT(hub.m_creditsRoll->getContentOffset().y, -hub.m_creditsRoll->getHeight() / 2);
        EXPECT_TRUE(lines.front()->isVisible());
        EXPECT_TRUE(game.runUntil([&] { return lines.back()->isVisible(); }, 60'000));
        EXPECT_TRUE(game.runUntil([&] { return lines.front()->isVisible(); }, 60'000));

        game.use(hub.m_creditsBackButton);
        game.use(hub.m_optionsDoneButton);
        EXPECT_TRUE(game.canReach(*hub.m_exitButton));
    }
    EXPECT_FALSE(GameRun({.home = home.path()}).application().settings().fullScreen);
}

TEST(HubScreenTest, TheAnimationEndsByItselfAndIsNotOfferedInFrench)
{
    {
        HubRun game;
        const FWidget& nameTag = *game.hub.m_namePlateHolder->children().at(0);
        game.use(game.hub.m_animation);
        EXPECT_EQ(game.panel(), HubPanel::k_animation);
        EXPECT_FALSE(nameTag.isVisible());
        EXPECT_TRUE(game.hub.m_loadingCover->isVisible());
        EXPECT_TRUE(game.runUntil([&] { return game.canReach(*game.hub.m_solo); }));
        EXPECT_TRUE(nameTag.isVisible());
        EXPECT_FALSE(game.hub.m_loadingCover->isVisible());
        // The film had the hub's music stopped for its voice.
        EXPECT_EQ(game.application().sound().musicChannel().trackSample(), game.hub.m_hubMusic);
    }
    const HubRun game({.language = Language::k_french});
    EXPECT_FALSE(game.canReach(*game.hub.m_animation));
}

TEST(HubScreenTest, TheHelpHidesTheBoardAndTheTagThatWouldShowRoundIt)
{
    HubRun game;
    HubScreen& hub = game.hub;
    const FWidget& nameTag = *hub.m_namePlateHolder->children().at(0);
    game.use(hub.m_about);
    game.use(hub.m_howToPlayButton);
    EXPECT_TRUE(game.canReach(*hub.m_helpCloseButton));
    EXPECT_FALSE(hub.m_aboutPanel->isVisible());
    EXPECT_FALSE(nameTag.isVisible());
    game.use(hub.m_helpCloseButton);
    EXPECT_TRUE(game.canReach(*hub.m_aboutBackButton));
    EXPECT_TRUE(nameTag.isVisible());
}

TEST(HubScreenTest, TheWebLinkIsThereOnlyWithAHost)
{
    EXPECT_FALSE(HubRun().hub.m_webLinkButton->isVisible());

    // What names more than a host would lead elsewhere than the live game's page.
    const std::pair<std::string, bool> hosts[] = {
        {"example.org", true},       {"play.example-site.org:8080", true},
        {"localhost", true},         {"example.org/Other?", false},
        {"user@example.org", false}, {"example.org#", false},
        {"example..org", false},     {"-example.org", false},
        {"example.org:", false},     {"example.org:80a", false},
        {"exa mple.org", false},     {"example.org\\x", false},
        {"example-.org", false},     {"example.org:123456", false},
    };
    for (const auto& [host, isHost] : hosts) {
        HubRun game({}, [&](HubRun&) { context().platform().preferences->write("WEB_SITE", host); });
        EXPECT_EQ(game.hub.m_webLinkButton->isVisible(), isHost) << host;
        if (!isHost)
            continue;
        game.use(game.hub.m_about);
        game.click(*game.hub.m_webLinkButton);
        EXPECT_THAT(dynamic_cast<platform::HeadlessDesktop&>(context().desktop()).openedUrls,
                    testing::ElementsAre("https://" + host + "/LiveGame"));
        // The game steps aside for the browser.
        game.advance(100);
        EXPECT_TRUE(game.application().isPaused()) << host;
    }
}

TEST(GalleryTest, AWonGameIsNewUntilSeenHasItsVideoAndCanBePlayedAlone)
{
    HubRun game({}, [](HubRun& run) {
        run.win(k_screenStarling, 1500);
        run.win(k_screenKestrel, 700);
        run.win(k_screenWren, 10); // It has no entry.
    });
    HubScreen& hub = game.hub;
    EXPECT_TRUE(hub.m_newAwardBadge->isVisible());
    // It blinks once a second, down to a faint glow.
    int faintest = 255;
    int fadings = 0;
    for (int previous = 255, start = game.now(); game.now() - start < 2000; game.frame()) {
        const int alpha = hub.m_newAwardBadge->getAlpha();
        fadings += alpha < 128 && previous >= 128;
        faintest = std::min(faintest, alpha);
        previous = alpha;
    }
    EXPECT_EQ(fadings, 2);
    EXPECT_LE(faintest, 30);
    game.use(hub.m_gallery);
    EXPECT_EQ(shownText(hub.m_wonCount), L"02/32");
    ASSERT_EQ(entryOf(k_screenStarling), 8);

    EXPECT_TRUE(hub.m_galleryWelcome->isVisible());
    game.use(hub.m_entryButtons[entryOf(k_screenHeron)]);
    EXPECT_FALSE(hub.m_galleryWelcome->isVisible());
    // A prize not won yet can be peeked at.
    const FHandle<FPixmap> heronsPrize = hub.m_lockedPrize->getImage();
    EXPECT_TRUE(heronsPrize && heronsPrize != hub.m_missingImage);
    EXPECT_FALSE(hub.m_playGameButton->isEnabled());
    EXPECT_EQ(shownText(hub.m_lockedNote), *hub.m_notWonText);
    EXPECT_FALSE(game.canReach(*hub.m_bonusVideoButton));
    EXPECT_TRUE(game.player().hasNewAwards);
    // A badge marks each prize won, and only those.
    EXPECT_FALSE(hub.m_entryBadges[entryOf(k_screenHeron)]->isVisible());
    EXPECT_TRUE(hub.m_entryBadges[entryOf(k_screenStarling)]->isVisible());
    // Another locked entry turns the view back to its padlock.
    const auto flipCaption = [&] { return std::wstring(textOf(hub.m_flipButton->caption().getText())); };
    game.use(hub.m_flipButton);
    EXPECT_EQ(flipCaption(), L"Hide the prize");
    game.use(hub.m_entryButtons[entryOf(k_screenMagpie)]);
    EXPECT_EQ(flipCaption(), L"Peek at the prize");
    EXPECT_NE(hub.m_lockedPrize->getImage(), heronsPrize);

    // The badge blinks until the last new prize has been looked at.
    game.use(hub.m_entryButtons[8]);
    EXPECT_EQ(shownText(hub.m_bestWinnings), L"1500");
    EXPECT_TRUE(game.player().hasNewAwards);
    EXPECT_TRUE(hub.m_newAwardBadge->isVisible());
    game.use(hub.m_entryButtons[entryOf(k_screenKestrel)]);
    EXPECT_FALSE(game.player().hasNewAwards);
    EXPECT_FALSE(hub.m_newAwardBadge->isVisible());
    game.use(hub.m_entryButtons[8]);

    // The hub's music stops for the film's own sound and comes back after it.
    const auto music = [&] { return game.application().sound().musicChannel().trackSample(); };
    EXPECT_EQ(music(), hub.m_hubMusic);
    game.use(hub.m_bonusVideoButton);
    game.advance(2000);
    EXPECT_TRUE(hub.m_videoImage->getImage());
    EXPECT_FALSE(music());
    EXPECT_FALSE(game.canReach(*hub.m_playGameButton));
    EXPECT_TRUE(game.runUntil([&] { return game.canReach(*hub.m_playGameButton); }));
    EXPECT_EQ(music(), hub.m_hubMusic);

    game.click(*hub.m_playGameButton);
    game.waitForScreen(k_screenStarling);
    EXPECT_TRUE(game.model().show().isSingleGame);
}

TEST(GalleryTest, TheBonusVideoStandsStillWhileTheGameIsMinimised)
{
    HubRun game({.pictures = true}, [](HubRun& run) { run.win(k_screenStarling, 1500); });
    HubScreen& hub = game.hub;
    for (const auto& button : {hub.m_gallery, hub.m_entryButtons[8], hub.m_bonusVideoButton})
        game.use(button);
    const FImage& screen = *hub.m_videoImage;
    const FPoint corner = screen.mapToScreen(screen.getPosition());
    const auto frame = [&] { return game.takePicture().cropped(FRect::at(corner, screen.getSize())); };

    const Bitmap before = frame();
    game.send({platform::WindowEvent::k_minimized});
    game.advance(3000);
    EXPECT_TRUE(frame() == before);
    game.send({platform::WindowEvent::k_restored});
    game.advance(1000);
    EXPECT_FALSE(frame() == before);
}

TEST(GalleryTest, AGameThatTheShowCannotDealYetDoesNotAskToBeWon)
{
    // Every game is built: one is taken off the show for the test, and a win in it is on file, as from another
    // edition of the game.
    HubRun game({}, [](HubRun& run) {
        service<FScreenModule>().factory().removeScreen(k_screenSiskin);
        run.win(k_screenSiskin, 900);
    });
    HubScreen& hub = game.hub;
    // Nor does its prize keep the badge blinking for an entry that cannot be won.
    EXPECT_FALSE(hub.m_newAwardBadge->isVisible());
    game.use(hub.m_gallery);
    std::size_t page = 0;
    const auto open = [&](std::size_t entry) {
        for (; page < entry / MenuButtonList::k_cellCount; ++page)
            game.use(hub.m_nextPageButton);
        game.use(hub.m_entryButtons[entry]);
    };
    const std::size_t built = entryOf(k_screenOriole);
    const std::size_t firstUnbuilt = entryOf(k_screenSiskin);
    ASSERT_LT(built, firstUnbuilt);
    open(built);
    EXPECT_EQ(shownText(hub.m_lockedNote), *hub.m_notWonText);
    open(firstUnbuilt);
    EXPECT_EQ(shownText(hub.m_lockedNote), *hub.m_notBuiltText);
    EXPECT_FALSE(hub.m_playGameButton->isEnabled());
}

TEST(GalleryTest, AnotherContestantCannotPlayWhatTheFirstHadSelected)
{
    HubRun game({}, [](HubRun& run) {
        run.win(k_screenStarling, 1500);
        run.addProfile(L"OTHER", 1);
    });
    HubScreen& hub = game.hub;
    for (const auto& button : {hub.m_gallery, hub.m_entryButtons[8], hub.m_cancelButton, hub.m_profilesButton})
        game.use(button);
    game.use(game.cell(1));
    game.use(hub.m_profilesDoneButton);
    game.use(hub.m_gallery);
    EXPECT_EQ(shownText(hub.m_wonCount), L"00/32");
    EXPECT_FALSE(hub.m_playGameButton->isEnabled());
}

TEST(GalleryTest, EveryEntryIsOnOneOfThreePagesAndHasAVideoInBothLanguages)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        HubRun game({.language = language});
        game.use(game.hub.m_gallery);
        EXPECT_FALSE(game.hub.m_previousPageButton->isEnabled());
        for (std::size_t entry = 0; entry < GalleryEntryOrder.size(); ++entry) {
            if (entry == 12 || entry == 24)
                game.use(game.hub.m_nextPageButton);
            EXPECT_TRUE(game.canReach(*game.hub.m_entryButtons[entry])) << entry;
            EXPECT_EQ(shownText(game.hub.m_pageCaption), textOf(game.hub.m_pageCaptions.at(entry / 12))) << entry;
            const char* suffix = language == Language::k_french ? ".fr" : "";
            EXPECT_TRUE(service<FFileModule>().findFile(fmt::format("BonusVideo{:02}{}.theora", entry, suffix)));
            EXPECT_TRUE(service<FFileModule>().findFile(fmt::format("BonusAudio{:02}.vorbis", entry)));
        }
        EXPECT_FALSE(game.hub.m_nextPageButton->isEnabled());
    }
}

TEST(GamePickerTest, OnlyAGameThatIsLeftCanBePickedAndIsThenPlayed)
{
    GameRun game;
    Show& show = game.model().show();
    auto& picker = showPickerOfTwo(game);
    EXPECT_EQ(shownText(picker.m_prompt), show.activePlayer->getName() + L", what shall we play?");
    EXPECT_EQ(childOf<ContestantPanel>(picker).namePlate().name(), show.activePlayer->getName());
    EXPECT_FALSE(picker.m_games[0]->isEnabled());
    EXPECT_FALSE(picker.m_games[1]->isEnabled());

    game.click({500, 300}, PointerButton::k_middle);
    EXPECT_TRUE(game.application().isPaused());
    game.advance(300);
    // The middle button opens the menu, but does not close it.
    game.click({500, 300}, PointerButton::k_middle);
    game.advance(300);
    EXPECT_TRUE(game.application().isPaused());
    EXPECT_TRUE(picker.m_pauseMenuLayer->isVisible());
    game.click(*picker.m_resumeButton);
    game.advance(300);

    game.click(*picker.m_games[2]);
    game.waitForScreen(k_screenStarling);
    EXPECT_TRUE(show.gameChoices[2].used);
    EXPECT_FALSE(show.gameChoices[3].used);
}

/// The menu button of a pointing device that has one opens the pause menu, and closes it once the menu has slid in:
/// pressed again while it is still sliding in, it leaves the menu open.
TEST(GamePickerTest, TheMenuButtonOpensTheMenuAndClosesItOnlyOnceItHasSlidIn)
{
    GameRun game;
    game.run([&] {
        game.model().startMultiShow({game.model().humanPlayer(), game.model().roster().createProfile()});
        Show& show = game.model().show();
        show.biddingRanking = {show.contestants[0], show.contestants[1]};
        show.gameChoices = {{{k_screenHeron}, {k_screenStarling}, {k_screenIbis}, {k_screenWren}}};
    });
    auto& picker = dynamic_cast<GamePickerScreen&>(game.show(k_screenGamePicker));
    for (const PointerButton menu : {PointerButton{5}, PointerButton{18}}) {
        SCOPED_TRACE(static_cast<int>(menu));
        game.click({500, 300}, menu);
        ASSERT_TRUE(game.application().isPaused());
        game.advance(50);
        game.click({500, 300}, menu);
        EXPECT_TRUE(game.application().isPaused());
        EXPECT_TRUE(picker.m_pauseMenuLayer->isVisible());
        game.advance(200);
        game.click({500, 300}, menu);
        EXPECT_FALSE(game.application().isPaused());
        game.advance(300);
        EXPECT_FALSE(picker.m_pauseMenuLayer->isVisible());
    }
}

/// A game held down as a menu button opens the menu is not picked when it is let go behind the menu.
TEST(GamePickerTest, AGameHeldAsTheMenuOpensIsNotPicked)
{
    for (const PointerButton menu : {PointerButton::k_middle, PointerButton{18}}) {
        SCOPED_TRACE(static_cast<int>(menu));
        GameRun game;
        Show& show = game.model().show();
        auto& picker = showPickerOfTwo(game);
        const FPoint slot = *game.findPointOn(*picker.m_games[2]);
        game.press(slot);
        game.click(slot, menu);
        game.advance(300);
        game.release(slot);
        game.advance(300);
        EXPECT_FALSE(show.gameChoices[2].used);
        ASSERT_EQ(game.application().currentScreenId(), k_screenGamePicker);
        EXPECT_TRUE(picker.m_pauseMenuLayer->isVisible());

        game.click(*picker.m_resumeButton);
        game.advance(300);
        game.click(*picker.m_games[2]);
        game.waitForScreen(k_screenStarling);
    }
}

TEST(GamePickerTest, APlayedGameIsDrawnFaint)
{
    // A point of the first slot's picture clear of its ribbon, as drawn with the slot free, played, and played
    // without its picture.
    const auto drawFirstSlot = [](bool used, bool pictured) {
        GameRun game({.pictures = true});
        auto& picker =
            showPickerOfTwo(game, {{{k_screenHeron, used}, {k_screenStarling}, {k_screenIbis}, {k_screenWren}}});
        EXPECT_EQ(picker.m_games[0]->isEnabled(), !used);
        game.run([&] { picker.m_slotPictures[0]->setVisible(pictured); });
        const FImage& picture = *picker.m_slotPictures[0];
        const FPoint point = picture.mapToScreen(
            {picture.getPosition().x + picture.getWidth() / 10, picture.getPosition().y + picture.getHeight() / 10});
        return game.takePicture().at(point.x, point.y);
    };
    const FColor free = drawFirstSlot(false, true);
    const FColor played = drawFirstSlot(true, true);
    const FColor behind = drawFirstSlot(true, false);
    ASSERT_NE(free, behind);
    const auto faint = [](int picture, int backdrop) { return backdrop + (picture - backdrop) * 122 / 255; };
    EXPECT_NEAR(played.r, faint(free.r, behind.r), 2);
    EXPECT_NEAR(played.g, faint(free.g, behind.g), 2);
    EXPECT_NEAR(played.b, faint(free.b, behind.b), 2);
}

} // namespace

TEST(GalleryTest, ADamagedVideoOrSoundLeavesTheGalleryAsItWas)
{
    // The French film is the only one that is told apart.
    const std::tuple<std::string, Language, bool> cases[] = {
        {"BonusVideo08.theora", Language::k_english, false},   {"BonusAudio08.vorbis", Language::k_english, false},
        {"BonusAudio08.vorbis", Language::k_french, false},    {"BonusVideo08.fr.theora", Language::k_french, false},
        {"BonusVideo08.fr.theora", Language::k_english, true}, {"BonusVideo08.theora", Language::k_french, true},
    };
    for (const auto& [damaged, language, plays] : cases) {
        HubRun game({.language = language}, [&](HubRun& run) {
            run.win(k_screenStarling, 1500);
            service<FFileModule>().mount(makeMemoryFile(damaged, Bytes(64, 0x5a)));
        });
        HubScreen& hub = game.hub;
        for (const auto& button : {hub.m_gallery, hub.m_entryButtons[8], hub.m_bonusVideoButton})
            game.use(button);
        EXPECT_EQ(hub.m_videoPopup->isVisible(), plays) << damaged << ' ' << static_cast<int>(language);
        EXPECT_EQ(game.canReach(*hub.m_playGameButton), !plays) << damaged;
    }
}

TEST(HubScreenTest, TheBirdOverTheStagePlaysOnceEvery30To60SecondsWhileTheGameRunsAndNotInFrench)
{
    {
        HubRun game;
        const auto& bird = dynamic_cast<const FAssetProxy&>(*game.hub.m_idleBird->getImage());
        const int lastFrame = bird.getFrameCount() - 1;
        ASSERT_GT(lastFrame, 10);
        // When each pass left the first frame, and when it reached the last, in ms from now: the frames share the
        // pass's 1944 ms evenly, and these two are all but two of them apart.
        std::vector<std::pair<int, int>> passes;
        const auto watch = [&](int ms) {
            for (int frame = 0, from = bird.currentFrame(); frame < ms / GameRun::k_frameMs; ++frame) {
                game.frame(1);
                const int now = frame * GameRun::k_frameMs;
                if (bird.currentFrame() == from)
                    continue;
                if (from == 0 && bird.currentFrame() != lastFrame)
                    passes.emplace_back(now, -1);
                else if (bird.currentFrame() == lastFrame && !passes.empty())
                    passes.back().second = now;
                from = bird.currentFrame();
            }
        };
        watch(250'000);
        ASSERT_GE(passes.size(), 4);
        for (std::size_t pass = 0; pass < passes.size(); ++pass) {
            const auto [start, end] = passes[pass];
            EXPECT_NEAR(end - start, 1944 * (lastFrame - 1) / (lastFrame + 1), 2 * GameRun::k_frameMs) << pass;
            // The wait lies between the last frame and the first step of the next pass.
            if (pass > 0) {
                const int wait = start - passes[pass - 1].second - 2 * 1944 / (lastFrame + 1);
                EXPECT_GE(wait, 30'000 - 2 * GameRun::k_frameMs) << pass;
                EXPECT_LE(wait, 60'000 + 2 * GameRun::k_frameMs) << pass;
            }
        }

        // Its wait stands still while the window is minimised.
        passes.clear();
        game.send({platform::WindowEvent::k_minimized});
        watch(120'000);
        EXPECT_TRUE(passes.empty());
        game.send({platform::WindowEvent::k_restored});
        watch(64'000);
        EXPECT_FALSE(passes.empty());
    }
    HubRun french({.language = Language::k_french});
    const auto* still = dynamic_cast<const FAssetProxy*>(french.hub.m_idleBird->getImage().get());
    const int shown = still ? still->currentFrame() : 0;
    french.advance(70'000);
    EXPECT_EQ(still ? still->currentFrame() : 0, shown);
}
