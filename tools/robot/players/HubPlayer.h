#pragma once

#include "game/menus/hub/GalleryEntries.h"
#include "game/menus/hub/HubScreen.h"
#include "robot/players/OverlayPlayer.h"

/// Makes a contestant on a first run, and then starts what the robot has come to play. When that is over and the hub is
/// back, so is the run. Come for the hub itself, it presses every button of every page that does not start a show, and
/// fails when one does not lead where it should. Back from a single show in which it won a game, it looks for that
/// game in the gallery, plays its video, wears its prize, and plays the game once more alone.
class HubPlayer final : public OverlayPlayer {
public:
    using Screen = HubScreen;

    HubPlayer(Robot& robot, Screen& hub) : OverlayPlayer(robot, hub), m_hub(hub), m_tour(chooseTour())
    {
        // The home may be one on which shows were played already.
        if (const auto& player = getApplication().model().humanPlayer(); player && m_robot.visitsTo(k_screenHub) == 1)
            for (const ScreenId game : GalleryEntryOrder)
                if (player->statistics(game).unlockedAchievement && !player->statistics(game).isNewUnlockedAchievement)
                    m_robot.seenBefore().insert(game);
    }

    void play() override
    {
        // The hub's options are a page of their own, which the overlay's player would close at once.
        if (isTouring() && m_hub.panels().current() == HubPanel::k_options)
            return playScreen();
        OverlayPlayer::play();
    }

    bool isOffLimits(const FWidget& widget) const override
    {
        // Besides quitting, the monkey must not start another kind of play than the one that was asked for.
        const bool startsPlay = widget.isWithin(*m_hub.m_soloPanel) || widget.isWithin(*m_hub.m_playerCountPanel) ||
                                &widget == m_hub.m_playGameButton.get();
        return startsPlay || &widget == m_hub.m_exitButton.get() || OverlayPlayer::isOffLimits(widget);
    }

private:
    void playScreen() override
    {
        const Goal goal = m_robot.options().goal;
        if (m_hub.panels().isBusy() || m_robot.click(*m_hub.m_nameTakenButton) ||
            m_robot.click(*m_hub.m_stopVideoButton))
            return;
        if (m_hub.panels().current() == HubPanel::k_newContestant &&
            (getApplication().flags().firstRun || !isTouring()))
            return makeContestant();
        if (isTouring())
            return tour();
        switch (m_hub.panels().current()) {
        case HubPanel::k_mainMenu:
            if (isComeForTheHub() || m_robot.visitsTo(k_screenHub) > (goal == Goal::k_gallery ? 2 : 1)) {
                m_robot.shoot();
                return m_robot.finish();
            }
            if (goal == Goal::k_gallery && m_robot.visitsTo(k_screenHub) == 2)
                return click(m_hub.m_gallery);
            return click(goal == Goal::k_multiplayer ? m_hub.m_friends : m_hub.m_solo);
        case HubPanel::k_solo:
            return click(goal == Goal::k_season                            ? m_hub.m_playSeason
                         : goal == Goal::k_show || goal == Goal::k_gallery ? m_hub.m_playShow
                                                                           : m_hub.m_soloBackButton);
        case HubPanel::k_gallery:
            if (goal == Goal::k_gallery)
                return playWonGame();
            return click(m_hub.m_cancelButton);
        case HubPanel::k_playerCount:
            return click(goal == Goal::k_multiplayer ? m_hub.m_playerCount.at(m_robot.options().players - 2)
                                                     : m_hub.m_playerCountBackButton);
        case HubPanel::k_setup:
            // The button waits until the look that was picked has been loaded.
            pickAnyCell();
            m_robot.wait(k_admiringMs);
            return click(m_hub.m_nextPlayerButton);
        case HubPanel::k_credits: return click(m_hub.m_creditsBackButton);
        case HubPanel::k_animation: return click(m_hub.m_skipAnimationButton);
        case HubPanel::k_about: return click(m_hub.m_aboutBackButton);
        default: return click(m_hub.m_cancelButton);
        }
    }

    /// Each step is an action, and the panel that it leads to.
    struct Step {
        std::function<bool()> act;
        HubPanel then;
    };

    bool isTouring() const { return m_step < m_tour.size(); }

    /// Also when the screen asked for is one that leads to the hub by itself.
    bool isComeForTheHub() const
    {
        const RobotOptions& options = m_robot.options();
        const bool isMenu = options.screen == k_screenTitle || options.screen == k_screenLoading ||
                            options.screen == k_screenHub || options.screen == k_screenSplash;
        return options.goal == Goal::k_hub || (options.goal == Goal::k_screen && isMenu);
    }

    std::vector<Step> chooseTour()
    {
        const Goal goal = m_robot.options().goal;
        if (m_robot.options().skill == Skill::k_monkey)
            return {};
        if (isComeForTheHub())
            return makeTour();
        // A season's report is of the season, which a game played alone would replace.
        const bool isBackFromShow = goal == Goal::k_show && m_robot.visitsTo(k_screenHub) == 2;
        if (const std::optional<ScreenId> game = isBackFromShow ? firstWonEntry() : std::nullopt)
            return makePrizeTour(*game);
        return {};
    }

    /// The first entry of the gallery's first page that is not won, or the first entry when all of them are.
    std::size_t firstLockedEntry() const
    {
        const auto& player = getApplication().model().humanPlayer();
        for (std::size_t entry = 0; entry < MenuButtonList::k_cellCount && entry < GalleryEntryOrder.size(); ++entry)
            if (!player || !player->statistics(GalleryEntryOrder[entry]).unlockedAchievement)
                return entry;
        return 0;
    }

    /// A pricing game if there is one.
    std::optional<ScreenId> firstWonEntry() const
    {
        std::optional<ScreenId> found;
        for (const GameResult& result : m_robot.results()) {
            const bool hasEntry = std::ranges::count(GalleryEntryOrder, result.gameType) > 0;
            if (result.won && result.player == getApplication().model().humanPlayer() && hasEntry &&
                (!found || (isPricingGame(result.gameType) && !isPricingGame(*found))))
                found = result.gameType;
        }
        return found;
    }

    void tour()
    {
        if (m_step > 0 && m_hub.panels().current() != m_tour[m_step - 1].then)
            FDebug::Failure().raise("Step {} of the hub's tour led to panel {}", m_step - 1,
                                    static_cast<int>(m_hub.panels().current()));
        m_robot.wait(k_admiringMs);
        if (!m_tour[m_step].act())
            FDebug::Failure().raise("Step {} of the hub's tour found nothing to press", m_step);
        ++m_step;
    }

    std::vector<Step> makeTour()
    {
        using enum HubPanel;
        const auto press = [this](const FHandle<FButton>& button, HubPanel then) {
            return Step{[this, button] { return m_robot.click(*button); }, then};
        };
        const auto anyCell = [this](HubPanel then) {
            return Step{[this] {
                            pickAnyCell();
                            return !m_hub.m_grid->shownItems().empty();
                        },
                        then};
        };
        std::vector<Step> steps{
            press(m_hub.m_solo, k_solo),
            press(m_hub.m_soloBackButton, k_mainMenu),
            press(m_hub.m_friends, k_playerCount),
            press(m_hub.m_playerCount[1], k_setup),
            anyCell(k_setup),
            press(m_hub.m_sourceTabs[0], k_setup),
            anyCell(k_setup),
            press(m_hub.m_nextPlayerButton, k_setup),
            press(m_hub.m_previousPlayerButton, k_setup),
            press(m_hub.m_cancelButton, k_playerCount),
            press(m_hub.m_playerCountBackButton, k_mainMenu),
            press(m_hub.m_gallery, k_gallery),
            // The gallery opens where it was left, on a later page after a tour before this one.
            {[this] { return turnGalleryTo(0); }, k_gallery},
            // Only an entry that is not won yet has a locked prize to peek at.
            press(m_hub.m_entryButtons[firstLockedEntry()], k_gallery),
            {[this] { return !m_hub.m_lockedInfo->isVisible() || m_robot.click(*m_hub.m_flipButton); }, k_gallery},
            press(m_hub.m_nextPageButton, k_gallery),
            press(m_hub.m_entryButtons[20], k_gallery),
            press(m_hub.m_nextPageButton, k_gallery),
            press(m_hub.m_previousPageButton, k_gallery),
            press(m_hub.m_cancelButton, k_mainMenu),
            press(m_hub.m_profilesButton, k_profiles),
        };
        // A full roster has no room for another contestant, and says so by the button.
        if (getApplication().model().roster().profiles().size() < Roster::k_mostProfiles) {
            steps.push_back(press(m_hub.m_newPlayerButton, k_newContestant));
            steps.push_back(press(m_hub.m_cancelButton, k_profiles));
        } else {
            steps.push_back({[this] { return !m_hub.m_newPlayerButton->isEnabled(); }, k_profiles});
        }
        steps.push_back(press(m_hub.m_profilesDoneButton, k_mainMenu));
        steps.push_back(press(m_hub.m_outfitButton, k_outfit));
        for (std::size_t tab = 1; tab < m_hub.m_outfitTabs.size(); ++tab) {
            // The tab that is open already is the one button that cannot be pressed.
            steps.push_back({[this, tab] {
                                 const FButton& button = *m_hub.m_outfitTabs[tab];
                                 return !button.isEnabled() || m_robot.click(button);
                             },
                             k_outfit});
            if (tab < OutfitPage::k_codeWordTab)
                steps.push_back(anyCell(k_outfit));
        }
        steps.push_back({[this] {
                             m_robot.type(L"sparrow");
                             return m_robot.click(*m_hub.m_codeWordButton);
                         },
                         k_outfit});
        for (const Step& step : {
                 press(m_hub.m_outfitDoneButton, k_mainMenu),
                 press(m_hub.m_openOptionsButton, k_options),
                 press(m_hub.m_optionsExtraButton, k_credits),
                 press(m_hub.m_creditsBackButton, k_options),
                 press(m_hub.m_optionsDoneButton, k_mainMenu),
                 press(m_hub.m_about, k_about),
                 {[this] { return m_robot.click(*m_hub.m_howToPlayButton) && m_hub.m_helpLayer->isVisible(); },
                  k_about},
                 press(m_hub.m_aboutBackButton, k_mainMenu),
                 press(m_hub.m_signButton, k_about),
                 press(m_hub.m_aboutBackButton, k_mainMenu),
             })
            steps.push_back(step);
        if (m_hub.m_animationPerch->isVisible()) {
            steps.push_back(press(m_hub.m_animation, k_animation));
            steps.push_back(press(m_hub.m_skipAnimationButton, k_mainMenu));
        }
        return steps;
    }

    std::vector<Step> makePrizeTour(ScreenId game)
    {
        using enum HubPanel;
        const std::size_t entry = std::ranges::find(GalleryEntryOrder, game) - GalleryEntryOrder.begin();
        const auto press = [this](const FHandle<FButton>& button, HubPanel then) {
            return Step{[this, button] { return m_robot.click(*button); }, then};
        };
        const auto openEntry = [&] {
            std::vector<Step> steps{
                press(m_hub.m_gallery, k_gallery),
                {[this, entry] { return turnGalleryTo(entry / MenuButtonList::k_cellCount); }, k_gallery}};
            steps.push_back(press(m_hub.m_entryButtons[entry], k_gallery));
            return steps;
        };

        // A prize that was won and looked at before the run is not new again.
        const bool isNew = !m_robot.seenBefore().contains(game);
        std::vector<Step> steps{{[this, isNew] {
                                     FDebug::check(!isNew || m_hub.m_newAwardBadge->isVisible(),
                                                   "No new prize is shown");
                                     return true;
                                 },
                                 k_mainMenu}};
        std::ranges::copy(openEntry(), std::back_inserter(steps));
        steps.back().act = [this, entry, isNew, act = steps.back().act] {
            FDebug::check(m_hub.m_entryBadges[entry]->getImage() == (isNew ? m_hub.m_newBadge : m_hub.m_wonBadge),
                          isNew ? "The prize is not shown as new" : "A prize won before is shown as new");
            return act() && m_hub.m_playGameButton->isEnabled();
        };
        steps.push_back({[this, entry] {
                             FDebug::check(m_hub.m_entryBadges[entry]->getImage() == m_hub.m_wonBadge,
                                           "The prize is still new once seen");
                             if (!m_robot.click(*m_hub.m_bonusVideoButton))
                                 return false;
                             m_robot.wait(2 * k_admiringMs);
                             // The video is stopped at the next look.
                             return m_hub.m_videoPopup->isVisible() && m_hub.m_videoImage->getImage() != nullptr;
                         },
                         k_gallery});
        steps.push_back(press(m_hub.m_cancelButton, k_mainMenu));

        const Profile& player = *getApplication().model().humanPlayer();
        const std::vector<UnlockRecord> prizes = getApplication().model().findUnlock(game, player.look.sex());
        if (!prizes.empty()) {
            const UnlockRecord prize = prizes.front();
            const std::vector<int>& owned = player.unlockedItems(player.look.sex(), prize.category);
            const std::size_t tab = std::ranges::find(k_itemCategories, prize.category) - k_itemCategories.begin();
            const std::size_t cell = std::ranges::find(owned, prize.item) - owned.begin();
            steps.push_back(press(m_hub.m_outfitButton, k_outfit));
            // The tab that is open already is the one button that cannot be pressed.
            steps.push_back({[this, tab] {
                                 const FButton& button = *m_hub.m_outfitTabs[tab];
                                 return !button.isEnabled() || m_robot.click(button);
                             },
                             k_outfit});
            // A prize that was won before may be worn already, and a worn item's cell cannot be pressed.
            steps.push_back({[this, cell, prize] {
                                 const auto cells = m_hub.m_grid->shownItems();
                                 const bool isWorn =
                                     getApplication().model().humanPlayer()->look.item(prize.category) == prize.item;
                                 return cell < cells.size() && (isWorn || m_robot.click(cells[cell]->button()));
                             },
                             k_outfit});
            steps.push_back({[this, prize] {
                                 const Profile& wearer = *getApplication().model().humanPlayer();
                                 FDebug::check(wearer.look.item(prize.category) == prize.item,
                                               "The prize cannot be worn");
                                 return m_robot.click(*m_hub.m_outfitDoneButton);
                             },
                             k_mainMenu});
        }
        std::ranges::copy(openEntry(), std::back_inserter(steps));
        // Playing it alone leaves the hub, and the run ends when the hub is back.
        steps.push_back(press(m_hub.m_playGameButton, k_gallery));
        return steps;
    }

    /// The gallery opens again on the page that it was left at.
    bool turnGalleryTo(std::size_t page)
    {
        const auto& captions = m_hub.m_pageCaptions;
        for (std::size_t turn = 0; turn < captions.size(); ++turn) {
            const auto shown = static_cast<std::size_t>(std::ranges::find(captions, m_hub.m_pageCaption->getText()) -
                                                        captions.begin());
            if (shown == page)
                return true;
            if (!m_robot.click(shown < page ? *m_hub.m_nextPageButton : *m_hub.m_previousPageButton))
                return false;
            m_robot.wait(k_admiringMs);
        }
        return false;
    }

    void makeContestant()
    {
        switch (m_hub.m_newContestantPage.step()) {
        case NewContestantPage::k_stepLook: pickAnyCell(); break;
        case NewContestantPage::k_stepAttitude: click(m_hub.m_attitudeButtons.at(m_robot.random().random(0, 3))); break;
        case NewContestantPage::k_stepName:
            while (!m_hub.m_entryField->getEntryText().empty())
                m_robot.pressKey(k_keyBackspace);
            m_robot.type(L"robin");
            if (const std::size_t others = getApplication().model().roster().profiles().size())
                click(m_hub.m_keyboard->key(static_cast<KeyCode>('A' + others)));
        }
        m_robot.wait(k_admiringMs);
        click(m_hub.m_nextStepButton);
    }

    /// Finds the first pricing game that the contestant has won, turning pages until it is in sight, and plays it.
    void playWonGame()
    {
        const Profile& player = *getApplication().model().humanPlayer();
        const auto entry = std::ranges::find_if(GalleryEntryOrder, [&](ScreenId game) {
            return isPricingGame(game) && player.statistics(game).unlockedAchievement;
        });
        FDebug::check(entry != GalleryEntryOrder.end(), "The show won no pricing game to play from the gallery");
        const FButton& button = *m_hub.m_entryButtons.at(static_cast<std::size_t>(entry - GalleryEntryOrder.begin()));
        // The entry that is chosen is the one that cannot be pressed again.
        if (!button.isEnabled())
            click(m_hub.m_playGameButton);
        else if (!m_robot.click(button))
            click(m_hub.m_nextPageButton);
    }

    void pickAnyCell()
    {
        m_robot.wait(k_admiringMs);
        if (const auto cells = m_hub.m_grid->shownItems(); !cells.empty())
            click(cells[m_robot.random().random(0, static_cast<int>(cells.size()) - 1)]->button());
    }

    void click(const FButton& button) { m_robot.click(button); }
    void click(const FHandle<FButton>& button) { m_robot.click(*button); }

    static constexpr int k_admiringMs = 700;

    Screen& m_hub;
    std::vector<Step> m_tour;
    std::size_t m_step = 0;
};
