#include "game/screen/OverlayRun.h"

#include <gmock/gmock.h>

TEST(OverlayScreen, EveryPanelLeadsBackToTheMenuAndTheMenuCountsOnePause)
{
    OverlayRun game;
    auto& screen = game.screen;
    game.openMenu();
    game.run([&] { screen.pauseGame(); });
    for (const auto& [open, close] : {std::pair{screen.m_optionsButton, screen.m_optionsDoneButton},
                                      std::pair{screen.m_helpButton, screen.m_helpCloseButton},
                                      std::pair{screen.m_mainMenuButton, screen.m_confirmNoButton},
                                      std::pair{screen.m_quitButton, screen.m_confirmNoButton}}) {
        game.click(*open);
        EXPECT_FALSE(game.findPointOn(*screen.m_pause));
        game.click(*close);
        EXPECT_TRUE(game.application().isPaused());
    }
    game.click(*screen.m_resumeButton);
    game.advance(200);
    EXPECT_FALSE(game.application().isPaused());
    EXPECT_FALSE(screen.m_pauseMenuLayer->isVisible());
}

TEST(OverlayScreen, TheMenuTurnsBackFromWhereverItsSlideHasGot)
{
    OverlayRun game;
    auto& screen = game.screen;
    const int out = screen.m_pauseMenuFrame->getPosition().x;
    const int width = screen.m_pauseMenuFrame->getHeight();
    const auto slidIn = [&] { return out - screen.m_pauseMenuFrame->getPosition().x; };

    game.click(*screen.m_pause);
    game.advance(50);
    const int halfIn = slidIn();
    ASSERT_GT(halfIn, 0);
    ASSERT_LT(halfIn, width);
    game.run([&] { screen.resumeGame(); });
    game.frame();
    EXPECT_LT(slidIn(), halfIn);
    EXPECT_GT(slidIn(), 0);
    game.advance(300);
    EXPECT_FALSE(screen.m_resumeButton->isEnabled());
    EXPECT_FALSE(screen.m_pauseMenuLayer->isVisible());
    EXPECT_FALSE(game.application().isPaused());

    // Paused again on its way out, it comes back and opens.
    game.click(*screen.m_pause);
    game.advance(200);
    game.run([&] { screen.resumeGame(); });
    game.advance(50);
    game.run([&] { screen.pauseGame(); });
    game.advance(300);
    EXPECT_EQ(slidIn(), width);
    EXPECT_TRUE(screen.m_pauseMenuLayer->isVisible());
    EXPECT_TRUE(screen.m_resumeButton->isEnabled());
    game.click(*screen.m_resumeButton);
    game.advance(200);
    EXPECT_FALSE(game.application().isPaused());
}

/// The menu slides in for 150 ms over a shade of 80, takes presses once it is in, and is gone 150 ms after it is left.
TEST(OverlayScreen, TheMenuSlidesInAndOutInAHundredAndFiftyMillisecondsOverAShade)
{
    OverlayRun game;
    auto& screen = game.screen;
    const FPoint home = screen.m_pauseMenuFrame->getPosition() - FPoint{screen.m_pauseMenuFrame->getHeight(), 0};
    const auto slidIn = [&] { return screen.m_pauseMenuFrame->getPosition() == home; };
    game.run([&] { screen.pauseGame(); });
    game.advance(150 - 2 * GameRun::k_frameMs);
    EXPECT_FALSE(slidIn());
    EXPECT_FALSE(screen.m_resumeButton->isEnabled());
    game.advance(3 * GameRun::k_frameMs);
    EXPECT_TRUE(slidIn());
    EXPECT_TRUE(screen.m_resumeButton->isEnabled());
    EXPECT_EQ(screen.m_pauseMenuDim->getAlpha(), 80);

    game.run([&] { screen.resumeGame(); });
    game.advance(150 - 2 * GameRun::k_frameMs);
    EXPECT_TRUE(screen.m_pauseMenuLayer->isVisible());
    game.advance(3 * GameRun::k_frameMs);
    EXPECT_FALSE(screen.m_pauseMenuLayer->isVisible());
    EXPECT_EQ(screen.m_pauseMenuDim->getAlpha(), 0);
}

TEST(OverlayScreen, TheOptionsOpenAgainFromTheMenuTheyLedBackToWithTheFocusOnTheirButton)
{
    OverlayRun game;
    auto& screen = game.screen;
    game.openMenu();
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        game.click(*screen.m_optionsButton);
        EXPECT_TRUE(screen.m_optionsLayer->isVisible());
        game.click(*screen.m_optionsDoneButton);
        EXPECT_TRUE(screen.m_pauseMenuLayer->isVisible());
        // The keyboard's focus comes back with the menu to the button that led away, rather than stay on the hidden
        // panel's Done.
        EXPECT_EQ(screen.getFocus(), screen.m_optionsButton.get());
    }
}

TEST(OverlayScreen, AQuestionOfTheScreenItselfNeverShowsThePauseMenu)
{
    OverlayRun game;
    int deleted = 0;
    for (const auto& answer : {game.screen.m_confirmNoButton, game.screen.m_confirmYesButton}) {
        game.run(
            [&] { game.screen.showConfirmDialog(OverlayScreen::Question::k_deleteContestant, [&] { ++deleted; }); });
        game.click(*answer);
        EXPECT_FALSE(game.screen.m_pauseMenuLayer->isVisible());
    }
    EXPECT_EQ(deleted, 1);
}

TEST(OverlayScreen, EachQuestionAsksWhatItsButtonLeadsTo)
{
    OverlayRun game;
    auto& screen = game.screen;
    const auto asked = [&] { return std::wstring(textOf(screen.m_confirmLabel->getText())); };
    game.openMenu();
    game.click(*screen.m_quitButton);
    EXPECT_EQ(asked(), L"Bring the curtain down and quit?");
    game.click(*screen.m_confirmNoButton);
    game.click(*screen.m_mainMenuButton);
    EXPECT_EQ(asked(), L"Leave the stage in the middle of this game and go back to the main menu?");
    game.click(*screen.m_confirmNoButton);
    game.run([&] { screen.showConfirmDialog(OverlayScreen::Question::k_deleteContestant, [] {}); });
    EXPECT_EQ(asked(), L"Delete this contestant, with all their winnings and prizes, for good?");
}

TEST(OverlayScreen, LeavingForTheHubEndsThePauseAndTheNextScreenPausesAgain)
{
    OverlayRun game;
    service<FScreenModule>().factory().addScreen<OverlayRun::Screen>(k_screenHub);
    game.openMenu();
    game.click(*game.screen.m_mainMenuButton);
    game.click(*game.screen.m_confirmYesButton);
    auto& next = dynamic_cast<OverlayScreen&>(game.waitForScreen(k_screenHub));
    EXPECT_FALSE(game.application().isPaused());

    const auto timer = next.makeEffect<FTimer>();
    game.run([&] { timer->setPeriod(500); });
    game.click(*next.m_pause);
    game.advance(2000);
    EXPECT_TRUE(timer->isRunning());
}

TEST(OverlayScreen, AScreenThatComesBackFindsItsPanelsClosedAndCanPauseAgain)
{
    OverlayRun game;
    auto& screen = game.screen;
    game.openMenu();
    game.click(*screen.m_quitButton);
    game.run([&] { screen.openHelpPanel(); });
    game.run([&] { screen.onPrime(); });
    for (const auto& layer : {screen.m_pauseMenuLayer, screen.m_confirmLayer, screen.m_helpLayer})
        EXPECT_FALSE(layer->isVisible());

    game.openMenu();
    EXPECT_TRUE(screen.m_pauseMenuLayer->isVisible());
    EXPECT_TRUE(screen.m_resumeButton->isEnabled());
}

TEST(OverlayScreen, TheOptionsChangeTheSettingsAndSaveThem)
{
    const TemporaryFolder home;
    {
        OverlayRun game({.home = home.path()});
        auto& screen = game.screen;
        game.openMenu();
        game.click(*screen.m_optionsButton);
        const int middle = screen.m_volumeTracks[0]->mapToScreen(screen.m_volumeTracks[0]->getCenter()).x;
        for (std::size_t slider = 0; const int x : {middle, 5, 5})
            game.drag(*game.findPointOn(*screen.m_volumeKnobs[slider++]), {x, 300});
        game.movePointer({790, 300});
        game.click(*screen.m_fullScreenToggle);
        game.click(*screen.m_optionsDoneButton);
    }
    const GameRun game({.home = home.path()});
    const GameSettings& settings = game.application().settings();
    EXPECT_EQ(settings.musicVolume, 32);
    EXPECT_EQ(settings.sfxVolume, 0);
    EXPECT_EQ(settings.voiceVolume, 3);
    EXPECT_FALSE(settings.fullScreen);
}

/// The toggle's brass knob stands on the right of its well while the game fills the screen, and on the left in a
/// window; each press moves it across with the setting.
TEST(OverlayScreen, TheFullScreenToggleShowsTheSettingItHolds)
{
    OverlayRun game({.pictures = true});
    auto& screen = game.screen;
    game.openMenu();
    game.click(*screen.m_optionsButton);
    game.movePointer({790, 590});
    const FRect toggle = screen.m_fullScreenToggle->screenRect();
    const auto isBrass = [](FColor c) { return c.r > 150 && c.r > c.g + 20 && c.g > c.b + 20; };
    for (int press = 0; press < 3; ++press) {
        const bool full = game.application().settings().fullScreen;
        SCOPED_TRACE(full);
        const Bitmap picture = game.takePicture();
        const FColor right = picture.at(toggle.left + 58, toggle.top + 18);
        const FColor left = picture.at(toggle.left + 18, toggle.top + 18);
        EXPECT_EQ(isBrass(right), full);
        EXPECT_EQ(isBrass(left), !full);
        game.click(*screen.m_fullScreenToggle);
        game.movePointer({790, 590});
        EXPECT_NE(game.application().settings().fullScreen, full);
    }
}

TEST(OverlayScreen, TheKnobsShowTheVolumesThatTheSettingsHoldWhenTheScreenComesBack)
{
    OverlayRun game;
    auto& screen = game.screen;
    game.run([&] {
        GameSettings& settings = game.application().settings();
        settings.musicVolume = 16;
        settings.sfxVolume = 0;
        settings.voiceVolume = 64;
        screen.onPrime();
    });
    game.openMenu();
    game.click(*screen.m_optionsButton);
    for (std::size_t slider = 0; const int quarters : {1, 0, 4}) {
        SCOPED_TRACE(slider);
        const FRect track = screen.m_volumeTracks[slider]->screenRect();
        EXPECT_EQ(screen.m_volumeKnobs[slider++]->screenRect().center().x, track.left + track.width() * quarters / 4);
    }
}

TEST(OverlayScreen, AKnobStopsAtTheEndsOfItsTrackAndAPressOnTheTrackSetsTheVolumeThere)
{
    OverlayRun game;
    auto& screen = game.screen;
    const GameSettings& settings = game.application().settings();
    const std::array<const int*, 3> volumes{&settings.musicVolume, &settings.sfxVolume, &settings.voiceVolume};
    game.openMenu();
    game.click(*screen.m_optionsButton);
    for (std::size_t slider = 0; slider < volumes.size(); ++slider) {
        SCOPED_TRACE(slider);
        const FWidget& knob = *screen.m_volumeKnobs[slider];
        const FWidget& fill = *screen.m_volumeFills[slider];
        const FRect track = screen.m_volumeTracks[slider]->screenRect();
        const auto knobCentre = [&] { return knob.screenRect().center().x; };
        const auto fillEnd = [&] { return fill.screenRect().right; };

        game.drag(*game.findPointOn(knob), {795, track.center().y});
        EXPECT_EQ(*volumes[slider], 64);
        EXPECT_EQ(knobCentre(), track.right);
        EXPECT_EQ(fillEnd(), knobCentre());

        // The host is never quite silenced, though the knob goes all the way.
        game.drag(*game.findPointOn(knob), {5, track.center().y});
        EXPECT_EQ(*volumes[slider], slider == 2 ? 3 : 0);
        EXPECT_EQ(knobCentre(), track.left);
        EXPECT_EQ(fillEnd(), knobCentre());

        // Three quarters of the way along, at the track's lower edge.
        const FPoint along{track.left + track.width() * 3 / 4, track.bottom - 1};
        ASSERT_EQ(game.widgetAt(along), screen.m_volumeTracks[slider].get());
        game.click(along);
        EXPECT_EQ(*volumes[slider], 48);
        EXPECT_EQ(knobCentre(), along.x);
        EXPECT_EQ(fillEnd(), along.x);

        // A pixel short of it is a step less, however near: the volume is the track's share, rounded down.
        ASSERT_GT(track.width(), 128);
        game.click(along - FPoint{1, 0});
        EXPECT_EQ(*volumes[slider], 47);
    }
}

/// The effects are heard again at every step of their knob, so that the player hears the volume being chosen; the
/// music and the host have their own sound to go by.
TEST(OverlayScreen, OnlyTheEffectsKnobSoundsAndAtEveryStepOfItsWay)
{
    OverlayRun game;
    auto& screen = game.screen;
    GameSound& sound = game.application().sound();
    game.openMenu();
    game.click(*screen.m_optionsButton);
    for (std::size_t slider = 0; slider < screen.m_volumeKnobs.size(); ++slider) {
        SCOPED_TRACE(slider);
        // The knobs of the music, the effects and the host's voice, in that order.
        const bool effects = slider == 1;
        const FRect track = screen.m_volumeTracks[slider]->screenRect();
        game.press(*game.findPointOn(*screen.m_volumeKnobs[slider]));
        for (const int x : {track.left + 10, track.center().x, track.right - 10}) {
            game.run([&] { sound.replaySoundEffect({}); });
            game.movePointer({x, track.center().y});
            EXPECT_EQ(sound.lastEffect() == screen.m_volumePreviewSound, effects) << x;
        }
        game.release({track.right - 10, track.center().y});
    }
}

TEST(OverlayScreen, AKnobHeldWhenTheOptionsCloseStaysPutUntilItIsLetGo)
{
    OverlayRun game;
    auto& screen = game.screen;
    game.openMenu();
    game.click(*screen.m_optionsButton);
    const auto& knob = screen.m_volumeKnobs[0];
    const FPoint grip = *game.findPointOn(*knob);
    const FPoint home = knob->getPosition();
    const int volume = game.application().settings().musicVolume;
    game.press(grip);
    game.run([&] { screen.onPrime(); });
    game.movePointer({5, grip.y});
    EXPECT_EQ(game.application().settings().musicVolume, volume);
    EXPECT_EQ(knob->getPosition(), home);

    game.release({5, grip.y});
    game.run([&] { screen.m_optionsLayer->setVisible(true); });
    game.movePointer({5, grip.y});
    EXPECT_EQ(game.application().settings().musicVolume, volume);
}

// A knob's drag lasts to the next release of any button, as the options' rules give it.
TEST(OverlayScreen, AKnobIsLetGoAtTheNextReleaseOfAnyButton)
{
    OverlayRun game;
    auto& screen = game.screen;
    const int& volume = game.application().settings().musicVolume;
    game.openMenu();
    game.click(*screen.m_optionsButton);
    const FRect track = screen.m_volumeTracks[0]->screenRect();
    game.press(*game.findPointOn(*screen.m_volumeKnobs[0]));
    game.movePointer({track.left, track.center().y});
    EXPECT_EQ(volume, 0);
    game.click({track.left, track.center().y}, PointerButton::k_right);
    game.movePointer({track.right, track.center().y});
    EXPECT_EQ(volume, 0);
}

TEST(OverlayScreen, TheHelpTurnsItsPagesBothWaysAndEachBeginsWithAWholeRow)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        SCOPED_TRACE(language == Language::k_english ? "en" : "fr");
        OverlayRun game({.language = language, .pictures = true});
        auto& screen = game.screen;
        const auto page = [&] { return textOf(screen.m_helpPageLabel->getText()); };
        game.run([&] { screen.openHelpPanel(); });
        const FRect viewport = screen.m_helpViewport->screenRect();
        game.run([&] { screen.m_helpLabel->setVisible(false); });
        game.frame();
        const Bitmap blank = game.takePicture().cropped(viewport);
        game.run([&] { screen.m_helpLabel->setVisible(true); });
        const auto picture = [&] {
            game.frame();
            return game.takePicture().cropped(viewport);
        };
        // The first row of pixels in which a page has any writing.
        const auto inkTop = [&](const Bitmap& shown) {
            for (int y = 0; y < shown.size.height; ++y)
                for (int x = 0; x < shown.size.width; ++x)
                    if (!(shown.at(x, y) == blank.at(x, y)))
                        return y;
            return -1;
        };
        const Bitmap first = picture();

        // A press on the arrow that leads nowhere turns nothing.
        const FPoint back = screen.m_helpPrevButton->mapToScreen(screen.m_helpPrevButton->getCenter());
        game.click(back);
        EXPECT_EQ(page(), L"Page 1/2");
        EXPECT_FALSE(screen.m_helpPrevButton->isEnabled());

        game.click(*screen.m_helpNextButton);
        EXPECT_EQ(page(), L"Page 2/2");
        EXPECT_FALSE(screen.m_helpNextButton->isEnabled());
        EXPECT_TRUE(screen.m_helpPrevButton->isEnabled());
        const Bitmap second = picture();
        EXPECT_NE(second, first);
        // Were a page cut through a row, the next one would begin higher up than the first.
        EXPECT_GE(inkTop(first), 0);
        EXPECT_EQ(inkTop(second), inkTop(first));

        game.click(back);
        EXPECT_EQ(page(), L"Page 1/2");
        EXPECT_TRUE(screen.m_helpNextButton->isEnabled());
        EXPECT_FALSE(screen.m_helpPrevButton->isEnabled());
        EXPECT_EQ(picture(), first);
    }
}

TEST(OverlayScreen, PopupsAppearOneASecondInAPauseThatAnyPressEnds)
{
    OverlayRun game;
    std::vector<FHandle<MessagePopup>> popups;
    game.run([&] {
        for (const FPoint corner : {FPoint{5, 5}, FPoint{795, 595}})
            popups.push_back(
                game.screen.addPopup(makeText(L"Here"), PopupSide::k_rightRising, MessagePopup::Anchor(corner)));
    });
    game.click(*game.screen.m_replayPopups);
    const std::int64_t replayed = game.now();
    game.advance(500);
    EXPECT_TRUE(game.application().isPaused());
    EXPECT_TRUE(popups[0]->isVisible());
    EXPECT_FALSE(popups[1]->isVisible());
    ASSERT_TRUE(game.runUntil([&] { return popups[1]->isVisible(); }));
    EXPECT_NEAR(game.now() - replayed, 1000, 2 * GameRun::k_frameMs);

    game.click(FPoint{400, 300});
    game.advance(2000);
    EXPECT_FALSE(game.application().isPaused());
    for (const auto& popup : popups) {
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(popup->getRect().intersected(game.screen.getRect()), popup->getRect());
    }
}

/// A replay lets go of the pause it took, and of no other: popups cleared later leave the menu's pause standing.
TEST(OverlayScreen, AReplayReleasesOnlyItsOwnPause)
{
    OverlayRun game;
    game.run([&] {
        game.screen.addPopup(makeText(L"Here"), PopupSide::k_rightRising, MessagePopup::Anchor(FPoint{400, 300}));
    });
    game.click(*game.screen.m_replayPopups);
    game.click(FPoint{400, 300});
    ASSERT_FALSE(game.application().isPaused());
    game.openMenu();
    game.run([&] { game.screen.clearPopups(); });
    EXPECT_TRUE(game.application().isPaused());
}

TEST(OverlayScreen, APopupStandsBesideWhatItPointsAtAndHangsFromItOrRisesToIt)
{
    constexpr FPoint k_anchor{400, 300};
    OverlayRun game;
    FHandle<MessagePopup> oneLine;
    game.run([&] {
        oneLine = game.screen.addPopup(makeText(L"Here"), PopupSide::k_rightHanging, MessagePopup::Anchor(k_anchor));
    });
    for (const PopupSide side :
         {PopupSide::k_rightHanging, PopupSide::k_leftHanging, PopupSide::k_rightRising, PopupSide::k_leftRising}) {
        FHandle<MessagePopup> popup;
        game.run([&] {
            popup = game.screen.addPopup(makeText(L"Over here, and over two lines of text at the very least"), side,
                                         MessagePopup::Anchor(k_anchor, 100));
        });
        const FRect rect = popup->getRect();
        const bool right = side == PopupSide::k_rightHanging || side == PopupSide::k_rightRising;
        const bool hangs = side == PopupSide::k_rightHanging || side == PopupSide::k_leftHanging;
        EXPECT_EQ(right ? rect.left : rect.right, right ? k_anchor.x + 50 : k_anchor.x - 50);
        EXPECT_TRUE(rect.top < k_anchor.y && k_anchor.y < rect.bottom);
        EXPECT_EQ(k_anchor.y < rect.center().y, hangs);
        EXPECT_GT(rect.height(), oneLine->getHeight());
    }
}

TEST(OverlayScreen, APopupWritesInTheInkItIsGiven)
{
    /// The pixels of the bubble that are near black, and those that are near orange.
    std::map<PopupInk, std::pair<std::ptrdiff_t, std::ptrdiff_t>> inks;
    for (const PopupInk ink : {PopupInk::k_black, PopupInk::k_orange}) {
        OverlayRun game({.pictures = true});
        FHandle<MessagePopup> popup;
        game.run([&] {
            popup = game.screen.makeChild<MessagePopup>(game.screen, makeText(L"Click the picture to see more"),
                                                        PopupSide::k_rightHanging,
                                                        MessagePopup::Anchor(FPoint{200, 300}), ink);
            popup->show();
        });
        game.advance(600);
        const Bitmap bubble = game.takePicture().cropped(popup->getRect());
        inks[ink] = {std::ranges::count_if(bubble.pixels, [](FColor c) { return c.r < 40 && c.g < 40 && c.b < 40; }),
                     std::ranges::count_if(bubble.pixels,
                                           [](FColor c) { return c.r > 200 && c.g > 70 && c.g < 140 && c.b < 50; })};
    }
    const auto [blackInBlack, orangeInBlack] = inks[PopupInk::k_black];
    const auto [blackInOrange, orangeInOrange] = inks[PopupInk::k_orange];
    EXPECT_EQ(orangeInBlack, 0);
    EXPECT_GT(orangeInOrange, 200);
    EXPECT_GT(blackInBlack - blackInOrange, 200);
}

TEST(OverlayScreen, APopupHiddenBeforeItsTimeNeitherShowsNorSounds)
{
    for (const bool hidden : {false, true}) {
        OverlayRun game;
        FHandle<MessagePopup> popup;
        game.run([&] {
            popup = game.screen.addPopup(makeText(L"Here"), PopupSide::k_rightRising, MessagePopup::Anchor({400, 300}));
            popup->show(1000);
        });
        game.advance(500);
        if (hidden)
            game.run([&] { popup->hide(); });
        game.advance(1000);
        EXPECT_EQ(popup->isVisible(), !hidden);
        EXPECT_EQ(game.application().sound().lastEffect() == game.screen.m_popupSound, !hidden);
    }
}

TEST(OverlayScreen, APopupHiddenDuringItsPopInStopsGrowingAndLeavesNothingOnTheScreen)
{
    OverlayRun game({.pictures = true});
    game.advance(500);
    const Bitmap before = game.takePicture();
    FHandle<MessagePopup> popup;
    game.run([&] {
        popup = game.screen.addPopup(makeText(L"Here"), PopupSide::k_rightHanging, MessagePopup::Anchor({300, 200}));
        popup->show();
    });
    game.advance(150);
    const FRect rect = popup->getRect();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_FALSE(game.takePicture().cropped(rect) == before.cropped(rect));
    ASSERT_LT(popup->getOwnScale().x, 1);

    game.run([&] { popup->hide(); });
    game.frame();
    const FPointF scale = popup->getOwnScale();
    game.advance(1000);
    EXPECT_EQ(popup->getOwnScale(), scale) << "the pop-in has stopped";
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(game.takePicture().cropped(rect) == before.cropped(rect));

    // Shown again, it pops in from the start, and sounds again.
    game.run([&] {
        game.application().sound().stopAllSounds();
        popup->show();
    });
    ASSERT_FALSE(game.application().sound().lastEffect());
    game.advance(50);
    EXPECT_LT(popup->getOwnScale().x, scale.x);
    EXPECT_EQ(game.application().sound().lastEffect(), game.screen.m_popupSound);
}

TEST(OverlayScreen, OnlyWebAddressesOfAdvertisementsReachTheBrowser)
{
    OverlayRun game;
    int closed = 0;
    for (const wchar_t* address : {L"file:///etc/passwd", L"http://example.org/"}) {
        game.run([&] { game.screen.showAdPanel({1, address, [&] { ++closed; }}); });
        game.click(*game.screen.m_adLaterButton);
    }
    game.application().adLog().openDeferredUrls();
    EXPECT_EQ(closed, 2);
    EXPECT_THAT(dynamic_cast<platform::HeadlessDesktop&>(context().desktop()).openedUrls,
                testing::ElementsAre("http://example.org/"));
}

/// Each of the advertisement's three answers closes its panel: the first opens the site at once, over a game left
/// paused on its menu, the second when play is over, the third never.
TEST(OverlayScreen, AnAdvertisementsSiteOpensNowOrWhenPlayIsOverOrNever)
{
    enum Answer { k_now, k_later, k_never };
    for (const Answer answer : {k_now, k_later, k_never}) {
        SCOPED_TRACE(answer);
        OverlayRun game;
        auto& screen = game.screen;
        auto& desktop = dynamic_cast<platform::HeadlessDesktop&>(context().desktop());
        game.run([&] {
            game.application().setPaused(true);
            screen.showAdPanel({7, L"https://example.org/", [&] { game.application().setPaused(false); }});
        });
        game.frame();
        const FHandle<FButton> buttons[]{screen.m_adVisitButton, screen.m_adLaterButton, screen.m_adCloseButton};
        game.click(*buttons[answer]);
        game.advance(200);
        EXPECT_FALSE(screen.m_adLayer->isVisible());
        EXPECT_EQ(game.headlessWindow().isMinimized(), answer == k_now);
        EXPECT_EQ(desktop.openedUrls.size(), answer == k_now ? 1U : 0U);
        EXPECT_EQ(game.application().isPaused(), answer == k_now);
        EXPECT_EQ(screen.m_pauseMenuLayer->isVisible(), answer == k_now);
        if (answer == k_now) {
            game.send({platform::WindowEvent::k_restored});
            game.advance(200);
            EXPECT_TRUE(game.findPointOn(*screen.m_resumeButton));
        }
        game.application().adLog().openDeferredUrls();
        EXPECT_EQ(std::ranges::count(desktop.openedUrls, "https://example.org/"), answer == k_never ? 0 : 1);
    }
}

TEST(OverlayScreen, APressOnAPopupReachesWhatLiesUnderIt)
{
    OverlayRun game;
    const auto button = makeHandle<FButton>();
    int clicks = 0;
    button->setRect({300, 300, 400, 400});
    button->setClickListener([&clicks] { ++clicks; });
    FHandle<MessagePopup> popup;
    game.run([&] {
        game.screen.addChild(button);
        popup =
            game.screen.addPopup(makeText(L"Under here"), PopupSide::k_rightHanging, MessagePopup::Anchor({250, 330}));
        popup->show();
    });
    game.advance(600);
    ASSERT_TRUE(popup->isVisible());
    const FPoint point{350, 340};
    ASSERT_TRUE(popup->getRect().contains(point));
    game.click(point);
    EXPECT_EQ(clicks, 1);
}

TEST(OverlayScreen, ANewSliderStandsAtHalfVolumeWithItsKnobInTheMiddleOfItsTrack)
{
    OverlayRun game;
    auto& screen = game.screen;
    game.run([&] { screen.m_volumeKnobs[0]->setCenter(screen.m_volumeTracks[0]->getRect().topLeft()); });
    std::optional<VolumeSlider> slider;
    game.run([&] { slider.emplace(screen.m_volumeTracks[0], screen.m_volumeFills[0], screen.m_volumeKnobs[0]); });
    game.advance(GameRun::k_frameMs);
    EXPECT_EQ(slider->value(), 32);
    EXPECT_EQ(screen.m_volumeKnobs[0]->getCenter(), screen.m_volumeTracks[0]->getCenter());
}
