#include "framework/core/FString.h"
#include "game/avatar/Avatar.h"
#include "game/menus/HubRun.h"
#include "game/menus/hub/GalleryEntries.h"
#include "game/widgets/ContestantNamePlate.h"

#include <ranges>
#include <set>

namespace {

using testing::ElementsAre;

void beNew(HubRun& game)
{
    game.model().roster() = Roster();
    game.application().flags().firstRun = true;
}

std::vector<std::wstring> namesOf(const ProfileList& profiles)
{
    std::vector<std::wstring> names;
    for (const auto& profile : profiles)
        names.push_back(profile->getName());
    return names;
}

void goToNameStep(HubRun& game)
{
    for (const auto& button :
         {game.hub.m_profilesButton, game.hub.m_newPlayerButton, game.hub.m_nextStepButton, game.hub.m_nextStepButton})
        game.use(button);
}

TEST(HubEditorTest, AFirstRunMakesAContestantWhoIsBackAfterARestart)
{
    const TemporaryFolder home;
    AvatarRecord chosen;
    {
        HubRun game({.home = home.path()}, beNew);
        HubScreen& hub = game.hub;
        EXPECT_EQ(game.cellCount(), 12);
        for (const auto& button : {hub.m_cancelButton, hub.m_profilesButton, hub.m_exitButton, hub.m_solo})
            EXPECT_FALSE(game.canReach(*button));

        game.advance(700);
        game.use(game.cell(7));
        game.use(hub.m_nextStepButton);
        game.use(hub.m_attitudeButtons[1]);
        game.use(hub.m_nextStepButton);
        game.type(L"ada");
        game.pressKey(k_keyEnter);

        chosen = game.model().presetLook(7);
        chosen.name = L"ADA";
        chosen.animationKit = AvatarRecord::animationKitFile(Sex::k_male, Attitude::k_shy);
        EXPECT_EQ(game.panel(), HubPanel::k_mainMenu);
        EXPECT_FALSE(game.application().flags().firstRun);
        EXPECT_EQ(hub.m_podiumView->avatar(0)->look(), chosen);
    }
    const HubRun game({.home = home.path()});
    EXPECT_EQ(game.player().getName(), L"ADA");
    EXPECT_EQ(game.player().look, chosen);
    EXPECT_THAT(game.player().unlockedItems(Sex::k_male, k_itemEyewear), ElementsAre(0, 1, 2));
}

TEST(HubEditorTest, BothKeyboardsFollowTheSameRules)
{
    HubRun game({}, [](HubRun& run) { run.addProfile(L"PLAYER1", 1); });
    goToNameStep(game);
    EntryField& field = *game.hub.m_entryField;
    EXPECT_EQ(field.getEntryText(), L"PLAYER2");

    constexpr wchar_t erase = k_keyBackspace;
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"B", L"B"}, {{erase}, L""}, {L"  A B", L"A B"}, {L"ABCDEFGHI", L"ABCDEFGH"}, {{'Z', 'Y', erase}, L"Z"},
    };
    for (const bool onScreen : {true, false}) {
        for (const auto& [keys, expected] : cases) {
            game.run([&] { field.setEntryText(L"PLAYER2"); });
            for (const wchar_t key : keys)
                onScreen ? game.click(game.hub.m_keyboard->key(key)) : game.pressKey(key);
            EXPECT_EQ(field.getEntryText(), expected) << onScreen;
        }
    }
    game.type(L"é1{oz");
    EXPECT_EQ(field.getEntryText(), L"ZEOZ");
    // A letter with an accent is typed as its plain capital, also with a mark that French does not give it, as a dead
    // acute makes with a c; one that stands for two letters is refused.
    const std::pair<std::wstring, std::wstring> accented[] = {
        {L"Hélène", L"HELENE"},     {L"Zoé Noël", L"ZOE NOEL"}, {L"ÀÇÎÔÛÿ", L"ACIOUY"}, {L"Lætitia", L"LTITIA"},
        {L"Franćois", L"FRANCOIS"}, {L"Łucja Ŝ", L"LUCJA S"},   {L"ĀžŸſ", L"AZY"},      {L"Cœur", L"CUR"}};
    for (const auto& [typed, expected] : accented) {
        game.run([&] { field.setEntryText(L""); });
        game.type(typed);
        EXPECT_EQ(field.getEntryText(), expected);
    }

    // The caret can be walked back, but what it leaves first is still never a space.
    const std::pair<std::vector<KeyCode>, std::wstring> walkedBack[] = {
        {{'A', ' ', 'B', k_keyLeft, k_keyLeft, k_keyBackspace}, L"B"},
        {{'A', ' ', 'B', k_keyLeft, k_keyLeft, k_keyLeft, k_keyDelete}, L"B"},
        {{'A', 'B', k_keyLeft, k_keyLeft, ' ', 'C'}, L"CAB"},
    };
    for (const auto& [keys, expected] : walkedBack) {
        game.run([&] { field.setEntryText(L""); });
        for (const KeyCode key : keys)
            game.pressKey(key);
        EXPECT_EQ(field.getEntryText(), expected);
    }
}

TEST(HubEditorTest, TheNameSuggestedIsTheFirstNumberedOneFreeAndWithNoneFreeTheEntryKeepsItsText)
{
    HubRun game({}, [](HubRun& run) {
        run.player().setName(L"PLAYER1");
        for (const std::size_t number : {2, 4})
            run.addProfile(L"PLAYER" + std::to_wstring(number), number);
    });
    goToNameStep(game);
    EntryField& field = *game.hub.m_entryField;
    EXPECT_EQ(field.getEntryText(), L"PLAYER3");
    game.use(game.hub.m_cancelButton);

    // The profile page offers no new contestant once there are twelve, so the page is opened here by hand.
    const auto reopenWith = [&](std::initializer_list<std::size_t> numbers) {
        game.run([&] {
            for (const std::size_t number : numbers)
                game.addProfile(L"PLAYER" + std::to_wstring(number), number - 1);
            field.setEntryText(L"ZOE");
            game.hub.openBaseAvatarPage();
        });
        EXPECT_TRUE(game.runUntil([&] { return !game.hub.panels().isBusy(); }));
        EXPECT_EQ(game.panel(), HubPanel::k_newContestant);
    };
    reopenWith({3, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_EQ(field.getEntryText(), L"PLAYER12");
    game.use(game.hub.m_cancelButton);
    reopenWith({12});
    EXPECT_EQ(field.getEntryText(), L"ZOE");
}

TEST(HubEditorTest, TheOnScreenKeysWorkAtTheEndOfTheNameWhereverTheCaretWasLeft)
{
    HubRun game;
    goToNameStep(game);
    EntryField& field = *game.hub.m_entryField;
    const auto onScreen = [&](wchar_t key) { game.click(game.hub.m_keyboard->key(key)); };

    game.type(L"abc");
    for (const KeyCode key : {k_keyLeft, k_keyLeft, k_keyLeft})
        game.pressKey(key);
    onScreen('D');
    EXPECT_EQ(field.getEntryText(), L"ABCD");
    EXPECT_EQ(field.getCaretPosition(), 4);
    game.pressKey(k_keyLeft);
    onScreen(k_keyBackspace);
    EXPECT_EQ(field.getEntryText(), L"ABC");

    // The pointer goes through the field, so it can neither move the caret nor pick out letters.
    const FRect shown = field.screenRect();
    game.click(FPoint{shown.left + 2, (shown.top + shown.bottom) / 2});
    onScreen('E');
    EXPECT_EQ(field.getEntryText(), L"ABCE");
}

TEST(HubEditorTest, AKeyGrowsUnderThePointerIn350MsAndShrinksBackAsFast)
{
    HubRun game;
    goToNameStep(game);
    const FButton& key = game.hub.m_keyboard->key('K');
    const auto scale = [&] { return key.getParent()->getOwnScale().x; };
    const auto expectZoomTo = [&](FPoint pointer, float factor) {
        game.movePointer(pointer);
        game.advance(300);
        EXPECT_NE(scale(), factor);
        game.advance(100);
        EXPECT_FLOAT_EQ(scale(), factor);
    };
    expectZoomTo(*game.findPointOn(key), 1.15f);
    // Grown, it stands over its neighbours.
    EXPECT_EQ(game.hub.m_keyboard->children().back().get(), static_cast<const FWidget*>(key.getParent()));
    expectZoomTo(game.hub.m_keyboard->mapToScreen({}) - FPoint{20, 20}, 1);
}

TEST(HubEditorTest, TheLettersRunInFourRowsInTheOrderOfTheAlphabet)
{
    HubRun game;
    goToNameStep(game);
    const auto at = [&](wchar_t letter) { return game.hub.m_keyboard->key(letter).mapToScreen({}); };
    for (const std::wstring_view row : {L"ABCDEFG", L"HIJKLM", L"NOPQRST", L"UVWXYZ"}) {
        for (std::size_t next = 1; next < row.size(); ++next) {
            EXPECT_EQ(at(row[next]).y, at(row[0]).y) << static_cast<char>(row[next]);
            EXPECT_GT(at(row[next]).x, at(row[next - 1]).x) << static_cast<char>(row[next]);
        }
    }
    for (const auto& [above, below] : {std::pair{L'A', L'H'}, std::pair{L'H', L'N'}, std::pair{L'N', L'U'}})
        EXPECT_LT(at(above).y, at(below).y) << static_cast<char>(below);
}

TEST(HubEditorTest, AGridCellGrowsUnderThePointerIn100MsAndShrinksBackIn350Ms)
{
    HubRun game;
    game.use(game.hub.m_profilesButton);
    game.run([&] { game.hub.m_grid->showItems(MenuButtonList::Pictures(MenuButtonList::k_cellCount)); });
    game.advance(700);
    const FButton& button = game.cell(5);
    const auto scale = [&] { return button.getParent()->getOwnScale().x; };
    const auto expectZoomTo = [&](FPoint pointer, int ms, float factor) {
        game.movePointer(pointer);
        game.advance(ms - 50);
        EXPECT_NE(scale(), factor);
        game.advance(50);
        EXPECT_FLOAT_EQ(scale(), factor);
    };
    expectZoomTo(button.mapToScreen(button.getCenter()), 100, 1.05f);
    EXPECT_EQ(game.hub.m_grid->children().back().get(), button.getParent()) << "grown over its neighbours";
    expectZoomTo({0, 0}, 350, 1);
}

TEST(HubEditorTest, AnEmptyOrTakenNameMakesNobodyAndCancelBringsThePlayerBack)
{
    HubRun game;
    HubScreen& hub = game.hub;
    game.run([&] { game.player().look = game.model().presetLook(3); });
    goToNameStep(game);

    game.pressKey(k_keyBackspace);
    game.use(hub.m_nextStepButton);
    EXPECT_FALSE(hub.m_nameTakenPopup->isVisible());
    game.type(L"noor");
    game.use(hub.m_nextStepButton);
    EXPECT_FALSE(game.canReach(*hub.m_cancelButton));
    game.use(hub.m_nameTakenButton);
    EXPECT_EQ(game.panel(), HubPanel::k_newContestant);

    game.use(hub.m_cancelButton);
    EXPECT_EQ(game.panel(), HubPanel::k_profiles);
    EXPECT_THAT(namesOf(game.model().roster().profiles()), ElementsAre(L"NOOR"));
    EXPECT_EQ(hub.m_podiumView->avatar(0)->look(), game.model().presetLook(3));
}

TEST(HubEditorTest, AHeldEnterPutsTheTakenNameNoticeUpOnceAndTheNextEnterPutsItAway)
{
    HubRun game;
    goToNameStep(game);
    game.type(L"noor");
    game.send({.kind = platform::WindowEvent::k_keyPress, .key = k_keyEnter});
    for (int repeat = 0; repeat < 3; ++repeat) {
        game.send({.kind = platform::WindowEvent::k_keyRepeat, .key = k_keyEnter});
        EXPECT_TRUE(game.hub.m_nameTakenPopup->isVisible()) << repeat;
    }
    game.send({.kind = platform::WindowEvent::k_keyRelease, .key = k_keyEnter});

    game.pressKey(k_keyEnter);
    EXPECT_FALSE(game.hub.m_nameTakenPopup->isVisible());
    EXPECT_EQ(game.panel(), HubPanel::k_newContestant);
    EXPECT_EQ(game.model().roster().profiles().size(), 1);
}

TEST(HubEditorTest, OnlyTheFirstStepHasNoWayBackAndTheLastFinishesWithANameThatMayEndInASpace)
{
    HubRun game;
    HubScreen& hub = game.hub;
    game.use(hub.m_profilesButton);
    game.use(hub.m_newPlayerButton);
    const FButton& secondLook = dynamic_cast<const MenuButtonItem&>(*hub.m_grid->children()[1]).button();
    const auto expectStep = [&](bool canGoBack, const FText& caption) {
        EXPECT_EQ(hub.m_previousStepButton->isEnabled(), canGoBack);
        EXPECT_EQ(textOf(hub.m_nextStepButton->caption().getText()), textOf(caption));
        // The looks are on the first step only.
        EXPECT_EQ(game.canReach(secondLook), !canGoBack);
    };
    expectStep(false, hub.m_nextCaption);
    game.use(hub.m_nextStepButton);
    expectStep(true, hub.m_nextCaption);
    game.use(hub.m_nextStepButton);
    expectStep(true, hub.m_finishCaption);
    game.use(hub.m_previousStepButton);
    game.use(hub.m_previousStepButton);
    expectStep(false, hub.m_nextCaption);

    game.use(hub.m_nextStepButton);
    game.use(hub.m_nextStepButton);
    game.type(L"jo ");
    game.use(hub.m_nextStepButton);
    EXPECT_EQ(game.panel(), HubPanel::k_mainMenu);
    EXPECT_EQ(game.player().getName(), L"JO ");
}

TEST(HubEditorTest, ProfilesAreChosenAndDeletedDownToTheLastAndStopAtTwelve)
{
    HubRun game({}, [](HubRun& run) {
        for (std::size_t preset = 1; preset < 12; ++preset)
            run.addProfile(std::wstring(1, L'A' + preset), preset);
    });
    HubScreen& hub = game.hub;
    game.use(hub.m_profilesButton);
    EXPECT_FALSE(hub.m_newPlayerButton->isEnabled());

    game.use(game.cell(2));
    EXPECT_EQ(game.player().getName(), L"C");
    // The chosen one is marked, and the others can be chosen instead.
    for (std::size_t cell = 0; cell < game.cellCount(); ++cell)
        EXPECT_EQ(game.cell(cell).isEnabled(), cell != 2) << cell;
    game.use(hub.m_deletePlayerButton);
    game.use(hub.m_confirmNoButton);
    EXPECT_EQ(game.cellCount(), 12);
    game.use(hub.m_deletePlayerButton);
    game.use(hub.m_confirmYesButton);
    EXPECT_EQ(game.player().getName(), L"NOOR");
    EXPECT_TRUE(hub.m_newPlayerButton->isEnabled());

    for (int deletion = 0; deletion < 10; ++deletion) {
        game.click(*hub.m_deletePlayerButton);
        game.click(*hub.m_confirmYesButton);
    }
    // The last one's delete button asks nothing.
    EXPECT_FALSE(hub.m_deletePlayerButton->isEnabled());
    game.use(hub.m_deletePlayerButton);
    EXPECT_FALSE(game.canReach(*hub.m_confirmYesButton));
    EXPECT_THAT(namesOf(game.model().roster().profiles()), ElementsAre(L"L"));
}

TEST(HubEditorTest, EachContestantsPortraitCarriesTheirNameAndTheGuestsCarryNone)
{
    HubRun game({}, [](HubRun& run) {
        run.addProfile(L"BEA", 1);
        run.addProfile(L"CY", 2);
    });
    const auto captions = [&] {
        std::vector<std::wstring> shown;
        for (const auto& item : game.hub.m_grid->shownItems())
            if (item->caption().isVisible())
                shown.emplace_back(textOf(item->caption().getText()));
        return shown;
    };
    game.use(game.hub.m_profilesButton);
    game.use(game.cell(1));
    game.use(game.hub.m_deletePlayerButton);
    game.use(game.hub.m_confirmYesButton);
    EXPECT_THAT(captions(), ElementsAre(L"NOOR", L"CY"));

    game.use(game.hub.m_profilesDoneButton);
    game.use(game.hub.m_friends);
    game.use(game.hub.m_playerCount[0]);
    game.use(game.hub.m_sourceTabs[1]);
    EXPECT_THAT(captions(), testing::IsEmpty());
}

/// Eight of the widest letter is the longest name that the keyboard lets a player type.
TEST(HubEditorTest, TheLongestNameFitsUnderItsPortrait)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        HubRun game({.language = language}, [](HubRun& run) {
            run.addProfile(std::wstring(EntryField::k_longestEntry, L'W'), 1);
            run.addProfile(std::wstring(EntryField::k_longestEntry, L'M'), 2);
        });
        game.use(game.hub.m_profilesButton);
        for (const auto& item : game.hub.m_grid->shownItems()) {
            const FLabel& caption = item->caption();
            EXPECT_LE(caption.getTextExtent().width, caption.getWidth()) << FString::toUtf8(textOf(caption.getText()));
        }
    }
}

TEST(HubEditorTest, TheNamePlateShowsTheChosenContestantsBestSeasonAndNotTheSeasonUnderWay)
{
    HubRun game({}, [](HubRun& run) {
        const FHandle<Profile> bea = run.addProfile(L"Bea", 1);
        bea->addWinnings(12'500);
        bea->updateBests();
        bea->startSeason();
        bea->addWinnings(300);
    });
    const auto& plate = childOf<ContestantNamePlate>(*game.hub.m_namePlateHolder);
    game.use(game.hub.m_profilesButton);
    game.use(game.cell(1));
    EXPECT_EQ(plate.name(), L"BEA");
    EXPECT_EQ(plate.amount(), 12'500);
    EXPECT_TRUE(plate.isVisible());
}

TEST(HubEditorTest, TheChosenContestantAndADeletionOutliveQuitting)
{
    const TemporaryFolder home;
    {
        HubRun game({.home = home.path()}, [](HubRun& run) {
            run.addProfile(L"BEA", 1);
            run.addProfile(L"CY", 2);
        });
        game.use(game.hub.m_profilesButton);
        game.use(game.cell(2));
        game.use(game.hub.m_deletePlayerButton);
        game.use(game.hub.m_confirmYesButton);
        game.use(game.cell(1));
        EXPECT_EQ(game.player().getName(), L"BEA");
        game.use(game.hub.m_profilesDoneButton);
        game.click(*game.hub.m_exitButton);
        game.advance(100);
    }
    const HubRun game({.home = home.path()});
    EXPECT_THAT(namesOf(game.model().roster().profiles()), ElementsAre(L"NOOR", L"BEA"));
    EXPECT_EQ(game.player().getName(), L"BEA");
}

TEST(HubEditorTest, AnItemThatWasWonIsStillWornAfterTheWindowIsClosed)
{
    const TemporaryFolder home;
    UnlockRecord prize;
    {
        HubRun game({.home = home.path()}, [](HubRun& run) { run.win(k_screenStarling, 100); });
        prize = game.model().findUnlock(k_screenStarling, Sex::k_female).at(0);
        game.use(game.hub.m_outfitButton);
        game.use(game.hub.m_outfitTabs[prize.category - k_itemHairstyle]);
        game.use(game.cell(game.cellCount() - 1));
        EXPECT_EQ(game.hub.m_podiumView->avatar(0)->look().item(prize.category), prize.item);
        game.send({platform::WindowEvent::k_closeRequested});
    }
    EXPECT_EQ(HubRun({.home = home.path()}).player().look.item(prize.category), prize.item);
}

TEST(HubEditorTest, WhatWasPutOnIsSavedAsTheHubIsLeftForAShow)
{
    const TemporaryFolder home;
    int worn = 0;
    {
        HubRun game({.home = home.path()});
        service<FScreenModule>().factory().addScreen<FScreen>(k_screenSummons);
        game.use(game.hub.m_outfitButton);
        game.use(game.cell(1));
        worn = game.player().look.item(k_itemHairstyle);
        game.use(game.hub.m_cancelButton);
        game.use(game.hub.m_solo);
        game.click(*game.hub.m_playSeason);
        game.waitForScreen(k_screenSummons);
    }
    EXPECT_EQ(HubRun({.home = home.path()}).player().look.item(k_itemHairstyle), worn);
}

TEST(HubEditorTest, ACodeWordUnlocksItsItemsForGood)
{
    const TemporaryFolder home;
    const auto openCodeWordTab = [](HubRun& game) {
        game.use(game.hub.m_outfitButton);
        game.use(game.hub.m_outfitTabs.back());
    };
    {
        HubRun game({.home = home.path()});
        openCodeWordTab(game);
        EXPECT_EQ(shownText(game.hub.m_editorHint), textOf(game.hub.m_codeWordHint));
        game.type(L"hollow ");
        game.use(game.hub.m_codeWordButton);
        EXPECT_EQ(game.application().settings().unlocked, k_unlockNone);
        // The other tabs have no word to unlock, and coming back finds the entry empty.
        game.use(game.hub.m_outfitTabs[0]);
        EXPECT_FALSE(game.canReach(*game.hub.m_codeWordButton));
        game.use(game.hub.m_outfitTabs.back());
        EXPECT_EQ(game.hub.m_entryField->getEntryText(), L"");
        game.type(L"hollow ");
        game.pressKey(k_keyBackspace);
        game.pressKey(k_keyEnter);
        EXPECT_EQ(game.application().settings().unlocked, 36);
        EXPECT_EQ(shownText(game.hub.m_editorHint), textOf(game.hub.m_tabHints.back()));
    }
    for (const auto& [word, kind] : {std::pair{L"galaxy", 34}, std::pair{L"MOONBEAM", 35}}) {
        HubRun game;
        openCodeWordTab(game);
        game.type(word);
        game.use(game.hub.m_codeWordButton);
        EXPECT_EQ(game.application().settings().unlocked, kind) << word;
    }
    HubRun game({.home = home.path()});
    openCodeWordTab(game);
    EXPECT_FALSE(game.canReach(*game.hub.m_keyboard));
    const std::vector<UnlockRecord> unlocks = game.model().unlocksOfKind(36, Sex::k_female);
    ASSERT_EQ(game.cellCount(), unlocks.size());
    game.use(game.cell(0));
    const UnlockRecord first = std::ranges::min(unlocks, {}, &UnlockRecord::category);
    EXPECT_EQ(game.player().look.item(first.category), first.item);
}

TEST(HubEditorTest, AContestantWhoHasWonEverythingFindsEveryItemInTheWardrobeAndCanWearTheLast)
{
    for (const Sex wanted : {Sex::k_female, Sex::k_male}) {
        HubRun game({}, [&](HubRun& run) {
            std::size_t preset = 0;
            while (run.model().presetLook(preset).sex() != wanted)
                ++preset;
            // As a new contestant of that sex starts.
            run.player().look = run.model().presetLook(preset);
            run.player().addUnlockedItems(run.model().unlocksOfKind(k_unlockStarting, wanted));
            for (const ScreenId won : GalleryEntryOrder)
                run.win(won, 10);
            run.win(k_screenWren, 10);
        });
        const Sex sex = game.player().look.sex();
        ASSERT_EQ(sex, wanted);
        std::set<std::pair<ItemCategory, int>> winnable;
        for (int kind = k_unlockStarting; kind < k_unlockFirstCodeWord; ++kind) {
            for (const UnlockRecord& unlock : game.model().unlocksOfKind(kind, sex))
                winnable.insert({unlock.category, unlock.item});
        }
        game.use(game.hub.m_outfitButton);
        for (std::size_t tab = 0; tab < k_itemCategories.size(); ++tab) {
            const ItemCategory category = k_itemCategories[tab];
            game.use(game.hub.m_outfitTabs[tab]);
            const auto count = std::ranges::count(winnable, category, &std::pair<ItemCategory, int>::first);
            ASSERT_EQ(game.cellCount(), count) << tab;
            game.use(game.cell(count - 1));
            EXPECT_EQ(game.player().look.item(category), game.player().unlockedItems(sex, category).back());
        }
    }
}

TEST(HubEditorTest, TheOpenOutfitTabIsTheOneThatCannotBePressed)
{
    HubRun game;
    HubScreen& hub = game.hub;
    game.use(hub.m_outfitButton);
    for (const std::size_t open : {0, 3, 5, 1}) {
        if (open != 0)
            game.use(hub.m_outfitTabs[open]);
        for (std::size_t tab = 0; tab < hub.m_outfitTabs.size(); ++tab)
            EXPECT_EQ(hub.m_outfitTabs[tab]->isEnabled(), tab != open) << open << ' ' << tab;
        // Its items stand on its own plate.
        if (open < hub.m_tabPlates.size()) {
            EXPECT_TRUE(std::ranges::any_of(game.hub.m_grid->shownItems()[0]->children(), [&](const auto& child) {
                const auto* image = dynamic_cast<const FImage*>(child.get());
                return image && image->getImage() == hub.m_tabPlates[open];
            })) << open;
        }
    }
}

TEST(HubEditorTest, TheAttitudeTakenIsTheOneThatCannotBePressed)
{
    HubRun game;
    HubScreen& hub = game.hub;
    for (const auto& button : {hub.m_profilesButton, hub.m_newPlayerButton, hub.m_nextStepButton})
        game.use(button);
    const AvatarRecord& look = hub.m_podiumView->avatar(0)->look();
    const auto expectTaken = [&](std::size_t taken) {
        for (std::size_t index = 0; index < hub.m_attitudeButtons.size(); ++index)
            EXPECT_EQ(hub.m_attitudeButtons[index]->isEnabled(), index != taken) << taken << ' ' << index;
    };
    // The look comes with an attitude of its own.
    const auto own = std::ranges::find_if(std::views::iota(0, 4), [&](int index) {
        return AvatarRecord::animationKitFile(look.sex(), static_cast<Attitude>(index)) == look.animationKit;
    });
    ASSERT_NE(own, std::views::iota(0, 4).end());
    expectTaken(static_cast<std::size_t>(*own));
    for (const std::size_t attitude : {1, 3, 0}) {
        game.click(*hub.m_attitudeButtons[attitude]);
        // The figure shows it off at once.
        EXPECT_TRUE(game.runUntil([&] { return hub.m_podiumView->avatar(0)->currentKind() == k_animMenuBreak; }, 1000));
        game.advance(700);
        expectTaken(attitude);
    }
}

TEST(HubEditorTest, EveryLookAndItemHasAPictureAndWhatIsUnknownHasTheStandIn)
{
    const HubRun game;
    for (std::size_t preset = 0; preset < CastFiles::k_presetCount; ++preset) {
        AvatarRecord look = game.model().presetLook(preset);
        const BaseAvatar base = BaseAvatar::of(look);
        for (const int item : {0, k_itemsPerCategory - 1, k_itemsPerCategory, -1}) {
            const bool exists = item >= 0 && item < k_itemsPerCategory;
            look.item(k_itemHairstyle) = item;
            EXPECT_EQ(game.hub.portraitImage(look) != game.hub.m_missingImage, exists) << preset << ' ' << item;
            for (const ItemCategory category : k_itemCategories)
                EXPECT_EQ(game.hub.itemPreviewImage(base, category, item) != game.hub.m_missingImage, exists);
        }
    }
}

TEST(HubEditorTest, APortraitWearsTheLooksEyewear)
{
    const HubRun game;
    AvatarRecord look = game.model().presetLook(0);
    look.item(k_itemEyewear) = 0;
    const FHandle<FPixmap> bare = game.hub.portraitImage(look);
    const FSize size = bare->getSize();
    const auto changedPixels = [&](const FHandle<FPixmap>& other) {
        int changed = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                changed += other->getPixel(x, y) != bare->getPixel(x, y);
        return changed;
    };
    for (const int eyewear : {1, 5, k_itemsPerCategory - 1}) {
        look.item(k_itemEyewear) = eyewear;
        const FHandle<FPixmap> wearing = game.hub.portraitImage(look);
        ASSERT_EQ(wearing->getSize(), size);
        EXPECT_GT(changedPixels(wearing), 40) << eyewear;
        EXPECT_LT(changedPixels(wearing), size.width * size.height / 3) << "the rest is the portrait's own";
    }
    for (const int none : {0, k_itemsPerCategory}) {
        look.item(k_itemEyewear) = none;
        EXPECT_EQ(game.hub.portraitImage(look), bare);
    }
}

TEST(HubEditorTest, PlayersAreSetUpInTurnAndCannotShareALook)
{
    HubRun game;
    HubScreen& hub = game.hub;
    game.use(hub.m_friends);
    game.use(hub.m_playerCount[1]);
    const auto nextCaption = [&] { return textOf(hub.m_nextPlayerButton->caption().getText()); };
    EXPECT_FALSE(hub.m_previousPlayerButton->isEnabled());
    EXPECT_EQ(nextCaption(), textOf(hub.m_nextCaption));
    game.use(hub.m_sourceTabs[0]);
    game.use(game.cell(0));

    // The second press of a double click meets a panel that is leaving.
    const FPoint next = *game.findPointOn(*hub.m_nextPlayerButton);
    game.click(next);
    game.click(next);
    game.advance(2000);
    EXPECT_EQ(shownText(hub.m_editorTitle), L"Player two");
    EXPECT_TRUE(hub.m_previousPlayerButton->isEnabled());
    EXPECT_EQ(nextCaption(), textOf(hub.m_nextCaption));
    game.use(game.cell(5));
    game.use(hub.m_nextPlayerButton);
    EXPECT_EQ(nextCaption(), textOf(hub.m_startCaption));
    EXPECT_FALSE(game.canReach(game.cell(5)));
    game.use(hub.m_sourceTabs[0]);
    EXPECT_FALSE(game.canReach(game.cell(0)));

    game.use(hub.m_previousPlayerButton);
    EXPECT_TRUE(game.canReach(game.cell(5)));
    EXPECT_EQ(hub.contestant().look(), game.model().presetLook(5));
    game.use(hub.m_nextPlayerButton);

    service<FScreenModule>().factory().addScreen<FScreen>(k_screenBiddersBench);
    game.click(*hub.m_nextPlayerButton);
    game.waitForScreen(k_screenBiddersBench);
    ProfileList humans = game.model().show().contestants;
    std::erase_if(humans, [](const auto& contestant) { return !contestant->isHuman(); });
    EXPECT_THAT(namesOf(humans), ElementsAre(L"NOOR", L"PLAYER2", L"PLAYER3"));
    EXPECT_EQ(game.model().roster().profiles().size(), 1);
}

TEST(HubEditorTest, AGuestNeverWearsTheLookOfAContestantWhoIsInButTwoContestantsMayLookAlike)
{
    // Both kept the look that they started with, which is that of the first guest.
    HubRun game({}, [](HubRun& run) {
        run.player().look = run.model().presetLook(0);
        run.player().look.name = run.player().getName();
        const FHandle<Profile> bea = run.addProfile(L"BEA", 0);
        bea->look.name = bea->getName();
    });
    HubScreen& hub = game.hub;
    game.use(hub.m_friends);
    game.use(hub.m_playerCount[1]);
    game.use(hub.m_sourceTabs[0]);
    game.use(game.cell(0));
    game.use(hub.m_nextPlayerButton);

    EXPECT_EQ(hub.contestant().look(), game.model().presetLook(1));
    EXPECT_FALSE(game.canReach(game.cell(0)));
    EXPECT_TRUE(game.canReach(game.cell(2)));
    game.use(hub.m_sourceTabs[0]);
    EXPECT_FALSE(game.canReach(game.cell(0)));
    game.use(game.cell(1));
    EXPECT_EQ(hub.contestant().look().items, game.player().look.items);
    game.use(hub.m_nextPlayerButton);

    // The third is a guest again, with neither of the two looks that are in.
    EXPECT_EQ(hub.contestant().look(), game.model().presetLook(1));
    EXPECT_FALSE(game.canReach(game.cell(0)));
    game.use(hub.m_previousPlayerButton);
    game.use(hub.m_previousPlayerButton);
    game.use(hub.m_sourceTabs[1]);
    EXPECT_TRUE(game.canReach(game.cell(0)));
}

TEST(HubEditorTest, AContestantInOtherClothesLeavesTheGuestOfTheSameFigureFree)
{
    HubRun game({}, [](HubRun& run) {
        const FHandle<Profile> cy = run.addProfile(L"CY", 2);
        cy->look.item(k_itemTop) = run.model().presetLook(2).item(k_itemTop) == 0 ? 1 : 0;
    });
    HubScreen& hub = game.hub;
    game.use(hub.m_friends);
    game.use(hub.m_playerCount[0]);
    // The open source is the one that cannot be pressed.
    EXPECT_TRUE(hub.m_sourceTabs[0]->isEnabled());
    EXPECT_FALSE(hub.m_sourceTabs[1]->isEnabled());
    EXPECT_EQ(textOf(hub.m_cancelButton->caption().getText()), *hub.m_cancelCaption);
    game.use(hub.m_sourceTabs[0]);
    EXPECT_FALSE(hub.m_sourceTabs[0]->isEnabled());
    EXPECT_TRUE(hub.m_sourceTabs[1]->isEnabled());
    // The first guest is the choice so far, which is no mark on the first contestant.
    EXPECT_TRUE(game.cell(0).isEnabled());
    game.use(game.cell(1));
    EXPECT_EQ(childOf<ContestantNamePlate>(*hub.m_namePlateHolder).name(), L"CY");
    game.use(hub.m_nextPlayerButton);
    game.use(hub.m_sourceTabs[1]);
    EXPECT_TRUE(game.canReach(game.cell(2)));
}

TEST(HubEditorTest, TheGridShowsItsEmptySeatsAndTakenLooksAndANewSetUpStartsAfreshAfterACancel)
{
    HubRun game;
    HubScreen& hub = game.hub;
    const auto shows = [](const FWidgetContainer& item, const FHandle<FPixmap>& picture) {
        return std::ranges::any_of(item.children(), [&](const auto& child) {
            const auto* image = dynamic_cast<const FImage*>(child.get());
            return image && image->getImage() == picture && image->isVisible();
        });
    };
    // The contestants' page has a seat in every cell that nobody has taken, which cannot be chosen.
    game.use(hub.m_profilesButton);
    const auto& cells = hub.m_grid->children();
    for (std::size_t cell = 1; cell < cells.size(); ++cell) {
        const auto& item = dynamic_cast<const MenuButtonItem&>(*cells[cell]);
        EXPECT_TRUE(item.isVisible() && shows(item, hub.m_emptySeat)) << cell;
        EXPECT_FALSE(game.canReach(item.button())) << cell;
    }
    game.use(hub.m_cancelButton);

    game.use(hub.m_friends);
    game.use(hub.m_playerCount[1]);
    game.use(hub.m_nextPlayerButton);
    EXPECT_TRUE(shows(*hub.m_grid->shownItems()[0], hub.m_takenMark));
    EXPECT_FALSE(shows(*hub.m_grid->shownItems()[1], hub.m_takenMark));
    game.use(hub.m_cancelButton);
    game.use(hub.m_playerCount[0]);
    EXPECT_EQ(shownText(hub.m_editorTitle), *hub.m_playerTitles[0]);
    EXPECT_FALSE(shows(*hub.m_grid->shownItems()[0], hub.m_takenMark));
    EXPECT_TRUE(game.canReach(game.cell(0)));
}

TEST(HubEditorTest, EachPlayerIsOfferedTheFirstLookThatIsNotTaken)
{
    HubRun game;
    HubScreen& hub = game.hub;
    game.use(hub.m_friends);
    game.use(hub.m_playerCount[2]);
    for (std::size_t player = 0; player < 3; ++player) {
        EXPECT_EQ(hub.contestant().look(), game.model().presetLook(player)) << player;
        game.use(hub.m_nextPlayerButton);
    }
    EXPECT_EQ(shownText(hub.m_editorTitle), textOf(hub.m_playerTitles[3]));
    EXPECT_EQ(hub.contestant().look(), game.model().presetLook(3));
}

TEST(HubEditorTest, ThePlayersOwnFigureWearsTheirNameTagAndALookTriedForAnotherPlayerDoesNot)
{
    HubRun game;
    HubScreen& hub = game.hub;
    const auto wearsTag = [&] { return hub.m_podiumView->avatar(0)->part(k_partNameTag) != nullptr; };
    const auto showsPlayer = [&] { return hub.m_podiumView->avatar(0)->look() == game.player().look; };
    ASSERT_TRUE(showsPlayer());
    EXPECT_TRUE(wearsTag());

    // Back from a guest's look, and from the player's own look tried on for the set-up.
    for (const bool triesOwnLook : {false, true}) {
        game.use(hub.m_friends);
        game.use(hub.m_playerCount[0]);
        if (hub.m_sourceTabs[1]->isEnabled())
            game.use(hub.m_sourceTabs[1]);
        game.use(game.cell(4));
        game.advance(100);
        EXPECT_FALSE(wearsTag());
        if (triesOwnLook) {
            game.use(hub.m_sourceTabs[0]);
            game.use(game.cell(0));
            game.advance(100);
            ASSERT_TRUE(showsPlayer());
            EXPECT_FALSE(wearsTag());
        }
        game.use(hub.m_cancelButton);
        game.advance(100);
        EXPECT_TRUE(showsPlayer()) << triesOwnLook;
        EXPECT_TRUE(wearsTag()) << triesOwnLook;
        game.use(hub.m_playerCountBackButton);
    }
}

TEST(HubEditorTest, TheButtonsThatLeaveALookWaitUntilItIsLoaded)
{
    HubRun game;
    HubScreen& hub = game.hub;
    // Pressed as soon as the look is asked for, and again once it has been loaded.
    const auto pressDuringLoad = [&](const FWidget& chooser, const FHandle<FButton>& button) {
        const FPoint point = *game.findPointOn(*button);
        game.click(chooser);
        EXPECT_FALSE(button->isEnabled());
        game.click(point);
        game.advance(100);
        EXPECT_TRUE(button->isEnabled());
    };

    game.use(hub.m_friends);
    game.use(hub.m_playerCount[0]);
    pressDuringLoad(game.cell(4), hub.m_nextPlayerButton);
    pressDuringLoad(game.cell(5), hub.m_cancelButton);
    EXPECT_EQ(shownText(hub.m_editorTitle), L"Player one");
    EXPECT_FALSE(hub.m_previousPlayerButton->isEnabled());
    game.use(hub.m_nextPlayerButton);
    pressDuringLoad(game.cell(6), hub.m_previousPlayerButton);
    EXPECT_EQ(shownText(hub.m_editorTitle), L"Player two");

    for (const auto& button : {hub.m_cancelButton, hub.m_playerCountBackButton, hub.m_profilesButton,
                               hub.m_newPlayerButton, hub.m_nextStepButton})
        game.use(button);
    std::size_t attitude = 0;
    for (const auto& button : {hub.m_nextStepButton, hub.m_previousStepButton, hub.m_cancelButton}) {
        pressDuringLoad(*hub.m_attitudeButtons[attitude++], button);
        EXPECT_EQ(game.panel(), HubPanel::k_newContestant);
        EXPECT_TRUE(hub.m_attitudePanel->isVisible());
    }
}

} // namespace

TEST(HubEditorTest, TheSpinnerTurnsOnlyWhileAnotherLookLoadsAndOnlyANewContestantClaps)
{
    HubRun game({}, [](HubRun& run) { run.addProfile(L"BEA", 4); });
    HubScreen& hub = game.hub;
    const auto useWatchingTheSpinner = [&](const FWidget& widget) {
        bool turned = false;
        game.click(widget);
        for (const std::int64_t start = game.now(); game.now() - start < 1500; game.frame())
            turned |= hub.m_spinner->isVisible();
        EXPECT_FALSE(hub.m_spinner->isVisible());
        return turned;
    };
    const auto kind = [&] { return hub.m_podiumView->avatar(0)->currentKind(); };
    // The page opens on the player, who is shown already.
    EXPECT_FALSE(useWatchingTheSpinner(*hub.m_profilesButton));
    EXPECT_TRUE(useWatchingTheSpinner(game.cell(1)));
    EXPECT_NE(kind(), k_animClapHappy);
    game.use(hub.m_newPlayerButton);
    EXPECT_TRUE(useWatchingTheSpinner(game.cell(3)));
    EXPECT_EQ(kind(), k_animClapHappy);
}

TEST(HubEditorTest, TheGridsCellsAppearOneEvery50MsAndOnlyAsManyAsThereArePictures)
{
    HubRun game({}, beNew);
    MenuButtonList& grid = *game.hub.m_grid;
    game.advance(700);
    game.run([&] { grid.showItems(MenuButtonList::Pictures(7)); });
    std::vector<std::int64_t> appearTimes(MenuButtonList::k_cellCount, -1);
    std::vector<float> largest(MenuButtonList::k_cellCount, 0);
    const std::int64_t start = game.now();
    for (; game.now() - start < 1000; game.frame()) {
        for (std::size_t cell = 0; cell < appearTimes.size(); ++cell) {
            if (appearTimes[cell] < 0 && grid.children()[cell]->isVisible())
                appearTimes[cell] = game.now() - start;
            const auto& item = dynamic_cast<const FWidgetContainer&>(*grid.children()[cell]);
            largest[cell] = std::max(largest[cell], item.getOwnScale().x);
        }
    }
    for (std::size_t cell = 0; cell < 7; ++cell) {
        EXPECT_NEAR(appearTimes[cell], static_cast<std::int64_t>(cell) * 50, ApplicationDriver::k_frameMs) << cell;
        // Each pops up a little as it comes.
        EXPECT_GT(largest[cell], 1.02f) << cell;
    }
    for (std::size_t cell = 7; cell < appearTimes.size(); ++cell)
        EXPECT_EQ(appearTimes[cell], -1) << cell;
}

TEST(HubEditorTest, TheGridsCellsStandInThreeRowsOfFourEightPixelsApart)
{
    HubRun game({}, beNew);
    const MenuButtonList& grid = *game.hub.m_grid;
    ASSERT_EQ(grid.children().size(), 12u);
    // What a cell shows, within the room that it leaves itself to grow.
    const auto face = [&](std::size_t cell) {
        constexpr int k_margin = ZoomingButton::k_margin;
        const FRect item = grid.children()[cell]->getRect();
        return FRect{item.left + k_margin, item.top + k_margin, item.right - k_margin, item.bottom - k_margin};
    };
    for (std::size_t cell = 1; cell < 12; ++cell) {
        const FRect before = face(cell % 4 == 0 ? cell - 4 : cell - 1);
        const FRect rect = face(cell);
        EXPECT_EQ(rect.size(), face(0).size()) << cell;
        if (cell % 4 == 0) {
            EXPECT_EQ(rect.left, before.left) << cell;
            EXPECT_EQ(rect.top - before.bottom, 8) << cell;
        } else {
            EXPECT_EQ(rect.top, before.top) << cell;
            EXPECT_EQ(rect.left - before.right, 8) << cell;
        }
    }
    // Filling the grid to its margins.
    const FRect last = face(11);
    EXPECT_EQ(last.right + ZoomingButton::k_margin, grid.getWidth());
    EXPECT_EQ(last.bottom + ZoomingButton::k_margin, grid.getHeight());
}

TEST(HubEditorTest, EveryCellShowsThePlateOfTheOutfitTabItsSkinNamesOrElseThePlainOne)
{
    HubRun game({}, beNew);
    MenuButtonList& grid = *game.hub.m_grid;
    const auto& plates = game.hub.m_tabPlates;
    for (const auto& [skin, plate] :
         {std::pair{-1, game.hub.m_plainPlate}, {0, plates[0]}, {4, plates[4]}, {5, game.hub.m_plainPlate}}) {
        game.run([&] {
            grid.setSkin(skin);
            grid.showItems(MenuButtonList::Pictures(2));
        });
        for (const auto& cell : grid.children()) {
            const auto& item = static_cast<const FWidgetContainer&>(*cell);
            const auto shows = [&](const FHandle<FPixmap>& picture) {
                return std::ranges::any_of(item.children(), [&](const auto& part) {
                    const auto* image = dynamic_cast<const FImage*>(part.get());
                    return image && image->getImage() == picture;
                });
            };
            EXPECT_TRUE(shows(plate)) << skin;
            for (const auto& other : plates)
                EXPECT_TRUE(other == plate || !shows(other)) << skin;
        }
    }
}

TEST(HubEditorTest, AGridCellIsClickedOnItsOwnButtonUpToItsEdgesAndNotInTheGapsOrWhileTaken)
{
    HubRun game;
    MenuButtonList& grid = *game.hub.m_grid;
    game.use(game.hub.m_profilesButton);
    std::vector<std::size_t> clicked;
    game.run([&] {
        grid.setClickDelegate([&clicked](std::size_t cell) { clicked.push_back(cell); });
        grid.showItems(MenuButtonList::Pictures(MenuButtonList::k_cellCount));
    });
    game.advance(700);
    const auto clickAt = [&](FPoint point) {
        clicked.clear();
        game.click(point);
        game.advance(400);
        game.movePointer({0, 0});
        game.advance(400);
        return clicked.size() == 1 ? static_cast<int>(clicked.front()) : -static_cast<int>(clicked.size()) - 1;
    };
    // The cells' margins overlap their neighbours' buttons, and the gaps between the buttons.
    for (const std::size_t cell : {std::size_t{0}, std::size_t{5}, std::size_t{11}}) {
        const FButton& button = game.cell(cell);
        const FPoint topLeft = button.mapToScreen(button.getRect().topLeft());
        const FPoint bottomRight = button.mapToScreen({button.getRight() - 1, button.getBottom() - 1});
        const auto index = static_cast<int>(cell);
        EXPECT_EQ(clickAt(topLeft), index) << cell;
        EXPECT_EQ(clickAt(bottomRight), index) << cell;
        EXPECT_EQ(clickAt({bottomRight.x + 1, topLeft.y + 10}), -1) << cell;
        EXPECT_EQ(clickAt({topLeft.x + 10, bottomRight.y + 1}), -1) << cell;
    }
    const FButton& taken = game.cell(5);
    const FPoint middle = taken.mapToScreen(taken.getCenter());
    game.run([&] {
        grid.setStates([](std::size_t cell) { return cell == 5 ? MenuButtonItem::k_taken : MenuButtonItem::k_free; });
    });
    EXPECT_EQ(clickAt(middle), -1);
    game.run([&] { grid.choose(5); });
    EXPECT_EQ(clickAt(middle), -1) << "chosen already";

    // Of two clicks that come in one frame only the first counts; the next frame takes clicks again.
    using platform::WindowEvent;
    const auto centreOf = [&](std::size_t cell) { return game.cell(cell).mapToScreen(game.cell(cell).getCenter()); };
    clicked.clear();
    for (const std::size_t cell : {std::size_t{2}, std::size_t{7}}) {
        for (const auto kind : {WindowEvent::k_pointerMove, WindowEvent::k_pointerDown, WindowEvent::k_pointerUp})
            game.headlessWindow().send({kind, centreOf(cell), PointerButton::k_left});
    }
    game.frame(2);
    EXPECT_THAT(clicked, ElementsAre(2));
    EXPECT_EQ(clickAt(centreOf(7)), 7);
}
