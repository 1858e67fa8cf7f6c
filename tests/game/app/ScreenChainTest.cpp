#include "framework/audio/FSoundModule.h"
#include "framework/media/MediaModules.h"
#include "framework/ui/screen/FScreenModule.h"
#include "game/app/Bank076HiddenLayer.h"
#include "game/model/Texts.h"
#include "game/model/players/CastFiles.h"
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
    screen->onPointerMove({-1, 300});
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
    }
}

} // namespace
