#include "framework/audio/FSoundModule.h"
#include "framework/files/FFileModule.h"
#include "framework/media/MediaModules.h"
#include "framework/ui/screen/FScreenModule.h"
#include "game/app/Bank076HiddenLayer.h"
#include "game/menus/GamePickerScreen.h"
#include "game/menus/LoadingScreen.h"
#include "game/menus/SplashScreen.h"
#include "game/menus/TitleScreen.h"
#include "game/menus/hub/HubScreen.h"
#include "game/model/Texts.h"
#include "game/model/players/CastFiles.h"
#include "game/model/players/Profile.h"
#include "game/pricing/harrier/Game_HarrierScreen.h"
#include "game/pricing/nightjar/Game_NightjarScreen.h"
#include "game/rounds/bidding/BiddersBenchScreen.h"
#include "game/rounds/final/FinalFaceoffScreen.h"
#include "game/rounds/granddial/GrandDial3DScreen.h"
#include "game/rounds/results/ResultsScreen.h"
#include "game/rounds/summons/Summons3DScreen.h"
#include "game/widgets/ContestantNames.h"
#include "game_harness/GameRun.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

namespace {

class PausableScreen final : public Bank076HiddenLayer {
public:
    int pauses = 0;

private:
    void onPauseClicked(FButton&) override { ++pauses; }
};

/// With the game's archives, in the language of the archive named by `language`.
void startWithArchives(TestContext& context, const std::string& language = "_1")
{
    addMediaModules(context);
    addSoundModules(context);
    context.addModule<FScreenModule>();
    context.startModules();
    for (const std::string& archive : {std::string("/VLVOOnline.zip"), "/VLVOOnline" + language + ".zip"})
        service<FFileModule>().mountArchive(VALUVIO_BINARY_FOLDER + archive);
}

TEST(ScreenChainTest, GeneratedBindingsLoadTheGamesArchivesAndReachTheirHandlers)
{
    TestContext context;
    startWithArchives(context);

    const auto screen = makeHandle<PausableScreen>();
    ASSERT_FALSE(screen->children().empty());
    for (const auto& child : screen->children())
        EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(screen->m_handCursor->getSize(), (FSize{32, 32}));

    screen->refreshBindings(FContext::k_bankLoadContext);
    screen->m_pause->setVisible(true);
    const FPointerEvent click{screen->m_pause->getRect().center()};
    screen->m_pause->onPointerDown(click);
    screen->m_pause->onPointerUp(click);
    EXPECT_EQ(screen->pauses, 1);
}

/// Lays a file over each bank's screen file that notes, in `reads`, the banks in the order in which they are read.
/// The screen module reads a bank's file when its first user loads it, and again only after the last one has let go.
void noteBankReads(std::vector<int>& reads)
{
    FFileModule& files = service<FFileModule>();
    for (int bank = 1; bank <= 80; ++bank) {
        if (const FFileHandle file = files.findFile(ScreenFile::fileName(bank)))
            files.mount(std::make_shared<const FFileEntry>(file->name(), [file, bank, &reads] {
                reads.push_back(bank);
                return file->open();
            }));
    }
}

template <class Screen>
std::function<FHandle<FScreen>()> maker()
{
    return [] { return makeHandle<Screen>(); };
}

TEST(ScreenChainTest, EachScreenLoadsTheBanksUnderItBeforeItsOwnAndGivesThemAllBack)
{
    const auto with = [](std::vector<int> under, std::initializer_list<int> own) {
        under.insert(under.end(), own);
        return under;
    };
    const std::vector<int> root{9, 61, 77};
    const std::vector<int> underOverlay = with(root, {59, 60, 68, 78, 70, 76});
    const std::vector<int> overlay = with(underOverlay, {25});
    const std::vector<int> game = with(overlay, {80, 11, 1, 22, 27});
    const std::vector<int> pricing = with(game, {12, 73, 71});
    const std::tuple<const char*, std::function<FHandle<FScreen>()>, std::vector<int>> cases[] = {
        {"title", maker<TitleScreen>(), with(root, {8, 21, 62})},
        {"loading", maker<LoadingScreen>(), with(root, {64})},
        {"splash", maker<SplashScreen>(), with(root, {8, 79})},
        {"under the overlay", maker<PausableScreen>(), underOverlay},
        {"hub", maker<HubScreen>(), with(overlay, {13, 23, 66, 63, 3, 14, 17, 65, 67})},
        {"game picker", maker<GamePickerScreen>(), with(overlay, {3, 5, 65, 69})},
        {"wheel", maker<GrandDial3DScreen>(), with(game, {6, 7, 2})},
        {"call-down", maker<Summons3DScreen>(), with(overlay, {10, 14, 17, 24})},
        {"bidders", maker<BiddersBenchScreen>(), with(game, {7, 10, 26})},
        {"results", maker<ResultsScreen>(), with(game, {74})},
        {"final", maker<FinalFaceoffScreen>(), with(game, {12, 73, 7, 75})},
        {"harrier", maker<Game_HarrierScreen>(), with(pricing, {4, 5, 15, 19, 44})},
        {"nightjar", maker<Game_NightjarScreen>(), with(pricing, {72, 4, 5, 15, 16, 50})},
    };
    const GameRun run;
    run.model().startShow(); // For the screens of the show, which look at its contestants.
    std::vector<int> reads;
    noteBankReads(reads);
    for (const auto& [name, make, banks] : cases) {
        SCOPED_TRACE(name);
        reads.clear();
        {
            const FHandle<FScreen> screen = make();
            EXPECT_EQ(reads, banks);
            // A second screen of the kind shares every bank with the first.
            reads.clear();
            const FHandle<FScreen> second = make();
            EXPECT_THAT(reads, testing::IsEmpty());
        }
        // With both gone every bank was given back, so the next screen of the kind reads them all again.
        reads.clear();
        make();
        EXPECT_EQ(reads, banks);
    }
}

TEST(ScreenChainTest, EveryPricingGameAndTheBargainBarLoadTheSharedBanksAndThePartsThatTheyNeedBeforeTheirOwn)
{
    // Which games show a prize behind doors, and which shared banks and parts each one reads under its own.
    struct Game {
        ScreenId id;
        bool revealsAPrize;
        std::vector<int> parts;
    };
    const Game games[] = {
        {k_screenBargainBar, false, {}},
        {k_screenKestrel, true, {5}},
        {k_screenHeron, true, {4, 5}},
        {k_screenMagpie, false, {5, 15, 16, 18, 20}},
        {k_screenOsprey, true, {5, 18, 19}},
        {k_screenPlover, false, {4, 5, 7}},
        {k_screenWren, true, {5}},
        {k_screenStarling, true, {5}},
        {k_screenPuffin, true, {5, 14, 15}},
        {k_screenAvocet, true, {5, 16}},
        {k_screenBittern, false, {5}},
        {k_screenCurlew, true, {4, 5}},
        {k_screenSanderling, false, {5}},
        {k_screenEgret, true, {5, 14, 15, 16, 19}},
        {k_screenFinch, false, {5, 16, 18, 19}},
        {k_screenGodwit, true, {5}},
        {k_screenHarrier, false, {4, 5, 15, 19}},
        {k_screenIbis, true, {4, 5}},
        {k_screenJacana, false, {5}},
        {k_screenKittiwake, true, {5, 7, 20}},
        {k_screenLapwing, false, {5, 16, 19, 20}},
        {k_screenMerlin, false, {5, 19, 20}},
        {k_screenNightjar, true, {4, 5, 15, 16}},
        {k_screenOriole, false, {5}},
        {k_screenPipit, false, {5, 16}},
        {k_screenQuail, true, {5}},
        {k_screenRedstart, true, {5}},
        {k_screenSiskin, false, {4, 5, 19}},
        {k_screenTurnstone, true, {5}},
        {k_screenWarbler, true, {4, 5}},
        {k_screenWhimbrel, true, {5}},
    };
    const std::vector<int> pricing{9, 61, 77, 59, 60, 68, 78, 70, 76, 25, 80, 11, 1, 22, 27, 12, 73, 71};
    const GameRun run;
    run.model().startShow();
    std::vector<int> reads;
    noteBankReads(reads);
    const FUiFactory& factory = service<FScreenModule>().factory();
    for (const auto& [id, revealsAPrize, parts] : games) {
        SCOPED_TRACE(id);
        std::vector<int> banks = pricing;
        if (revealsAPrize)
            banks.push_back(72);
        banks.insert(banks.end(), parts.begin(), parts.end());
        // A game's own bank is numbered after its screen.
        banks.push_back(id + 25);
        reads.clear();
        factory.createScreen(id);
        EXPECT_EQ(reads, banks);
    }
}

TEST(ScreenChainTest, ABankThatScreensOfDifferentKindsShareStaysLoadedUntilTheLastOfThemLetsGo)
{
    const std::vector<int> picker{9, 61, 77, 59, 60, 68, 78, 70, 76, 25, 3, 5, 65, 69};
    const auto besidePicker = [&](std::vector<int> banks) {
        std::erase_if(banks, [&](int bank) { return std::ranges::find(picker, bank) != picker.end(); });
        return banks;
    };
    const std::vector<int> harrier{9, 61, 77, 59, 60, 68, 78, 70, 76, 25, 80, 11,
                                   1, 22, 27, 12, 73, 71, 4,  5,  15, 19, 44};
    const std::vector<int> hub{9, 61, 77, 59, 60, 68, 78, 70, 76, 25, 13, 23, 66, 63, 3, 14, 17, 65, 67};
    const GameRun run;
    run.model().startShow();
    std::vector<int> reads;
    noteBankReads(reads);
    const auto readsOf = [&](const std::function<FHandle<FScreen>()>& make) {
        reads.clear();
        make();
        return reads;
    };
    {
        const FHandle<FScreen> standing = makeHandle<GamePickerScreen>();
        // Each goes twice: one that gave back a bank more often than it took it would leave the second to read it.
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            EXPECT_EQ(readsOf(maker<Game_HarrierScreen>()), besidePicker(harrier));
            EXPECT_EQ(readsOf(maker<HubScreen>()), besidePicker(hub));
        }
    }
    EXPECT_EQ(readsOf(maker<Game_HarrierScreen>()), harrier);
}

/// The picker's chain, which holds a bank and uses shared banks of its own as well as those of every screen.
class RefreshCountingPicker final : public GamePickerScreenBinding {
public:
    int refreshes = 0;

    void refreshBindings(int context) override
    {
        ++refreshes;
        GamePickerScreenBinding::refreshBindings(context);
    }
};

TEST(ScreenChainTest, AReloadReachedThroughAnyBankUnderAScreenRefreshesTheWholeScreen)
{
    const GameRun run;
    RefreshCountingPicker picker;
    // By the number of the bank.
    const std::pair<const char*, std::function<void(int)>> throughBases[] = {
        {"9", [&](int context) { static_cast<Bank009Binding&>(picker).reload(context); }},
        {"61", [&](int context) { static_cast<Bank061Binding&>(picker).reload(context); }},
        {"59", [&](int context) { static_cast<Bank059Binding&>(picker).reload(context); }},
        {"60", [&](int context) { static_cast<Bank060Binding&>(picker).reload(context); }},
        {"3", [&](int context) { static_cast<Bank003Binding&>(picker).reload(context); }},
        {"5, held", [&](int context) { static_cast<HeldBank<5>&>(picker).reload(context); }},
        {"65", [&](int context) { static_cast<Bank065Binding&>(picker).reload(context); }},
    };
    for (const auto& [whose, reload] : throughBases) {
        SCOPED_TRACE(whose);
        const int before = picker.refreshes;
        reload(FContext::k_bankLoadContext);
        EXPECT_EQ(picker.refreshes, before + 1);
    }
}

TEST(ScreenChainTest, APointerThatLeavesTheWindowStaysOverWhatItWasOver)
{
    TestContext context;
    startWithArchives(context);
    const auto screen = makeHandle<PausableScreen>();
    screen->m_pause->setVisible(true);

    screen->onPointerMove({screen->m_pause->getRect().center()});
    ASSERT_EQ(screen->m_pause->getState(), FButtonSkin::k_hover);
    screen->onPointerLeaveChecked(0);
    EXPECT_EQ(screen->m_pause->getState(), FButtonSkin::k_hover);
    // Leaving the screen's area within the window is leaving.
    screen->onPointerMove({{-1, 300}});
    EXPECT_EQ(screen->m_pause->getState(), FButtonSkin::k_normal);
}

TEST(ScreenChainTest, EveryComputerCharacterAndGuestHasItsNameUnderItsKeyInBothLanguages)
{
    const auto withoutAccents = [](std::wstring name) {
        static constexpr std::wstring_view accented = L"ÀÂÄÇÈÉÊËÎÏÔÖÙÛÜŸ";
        static constexpr std::wstring_view plain = L"AAACEEEEIIOOUUUY";
        for (wchar_t& letter : name)
            if (const std::size_t found = accented.find(letter); found != accented.npos)
                letter = plain[found];
        return name;
    };
    for (const std::string language : {"_1", "_2"}) {
        TestContext context;
        startWithArchives(context, language);
        const CastFiles cast = CastFiles::load();
        const Bank059Binding bank;

        EXPECT_EQ(bank.m_characterNames.size(), cast.computerCharacters.size() + cast.presetLooks.size()) << language;
        for (const auto* people : {&cast.computerCharacters, &cast.presetLooks}) {
            for (const AvatarRecord& character : *people) {
                const auto found = bank.m_characterNames.find(characterKey(character));
                ASSERT_NE(found, bank.m_characterNames.end()) << characterKey(character);
                // The key's letters, with the accents that it leaves out.
                EXPECT_EQ(withoutAccents(inCapitals(*found->second)), character.name) << language;
            }
        }
        const auto name = [&](const std::string& key) { return std::wstring_view(*bank.m_characterNames.at(key)); };
        EXPECT_EQ(name("VLVO_AIf_ZELIE"), L"Zélie") << language;
        EXPECT_EQ(name("VLVO_AIm_THEO"), language == "_2" ? L"Théo" : L"Theo");
        EXPECT_EQ(characterKey(cast.computerCharacters.front()), "VLVO_AIf_NOOR");
        EXPECT_EQ(characterKey(cast.presetLooks.back()), "VLVO_AIm_ALBERT");

        // The screens call a contestant of the computer by the name under its key, and a player by their own.
        const auto zelie = std::ranges::find(cast.computerCharacters, "VLVO_AIf_ZELIE", characterKey);
        ASSERT_NE(zelie, cast.computerCharacters.end());
        for (const bool human : {false, true}) {
            Profile profile(human);
            profile.look = *zelie;
            profile.setName(zelie->name);
            EXPECT_EQ(nameInSentence(bank.m_characterNames, profile), human ? L"Zelie" : L"Zélie") << language;
            EXPECT_EQ(nameOnTag(bank.m_characterNames, profile), human ? L"ZELIE" : L"ZÉLIE") << language;
        }
    }
}

/// The words of every label under `widget`, depth first.
void collectWords(const FWidget& widget, std::vector<std::wstring>& words)
{
    if (const auto* label = dynamic_cast<const FLabel*>(&widget); label && label->getText())
        words.emplace_back(*label->getText());
    if (const auto* container = dynamic_cast<const FWidgetContainer*>(&widget))
        for (const FHandle<FWidget>& child : container->children())
            collectWords(*child, words);
}

TEST(ScreenChainTest, EveryScreenOfTheGameRefreshesItsBanksAndKeepsItsWords)
{
    const GameRun run;
    run.model().startShow();
    const FUiFactory& factory = service<FScreenModule>().factory();
    int refreshed = 0;
    for (int id = 0; id <= k_screenSplash; ++id) {
        if (!factory.hasScreen(id))
            continue;
        SCOPED_TRACE(id);
        const FHandle<FScreen> screen = factory.createScreen(id);
        std::vector<std::wstring> before;
        collectWords(*screen, before);
        screen->refreshBindings(FContext::k_bankLoadContext);
        std::vector<std::wstring> after;
        collectWords(*screen, after);
        EXPECT_EQ(after, before);
        ++refreshed;
    }
    EXPECT_EQ(refreshed, k_screenSplash + 1);
}

} // namespace
