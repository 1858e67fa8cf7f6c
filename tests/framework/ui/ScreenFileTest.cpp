#include "UiTest.h"
#include "framework/core/Hash.h"
#include "framework/ui/screen/FScreenModule.h"

namespace sf = ScreenFile;

namespace {

constexpr int k_bank = 20;

class ScreenFileTest : public UiTest {};

sf::Bank makeFormBank()
{
    const sf::Button ok{.skin = k_skinId, .caption = k_greetingId, .navigation = {.left = nameKey("name")}};
    const sf::TextField name{.label = {.font = k_fontId, .text = k_greetingId, .color = k_red},
                             .selectionColor = FColor::rgba(10, 20, 30, 40),
                             .tab = nameKey("ok")};
    const sf::Container page{.contentOffset = {1, -2},
                             .scale = {0.5f, 2},
                             .children = {{.key = nameKey("name"), .rect = {0, 0, 90, 30}, .part = name},
                                          {.key = nameKey("film"), .part = sf::Image{k_countdownId}}}};
    const sf::Label note{.font = k_fontId, .text = 101, .placement = {2, 2, {4, 5}}, .wordWrap = true};
    return {.texts = {{100, "own", {"\xC3\xA9t\xC3\xA9"}}, {101, "pair", {"Hi there"}}},
            .views = {{500, 0.5, -1}, {0, 0.25, 2}},
            .root = {.children = {{.key = nameKey("ok"), .rect = {-5, 6, 70, 80}, .part = ok},
                                  {.key = nameKey("page"), .visible = true, .part = page},
                                  {.key = nameKey("spot"), .visible = false},
                                  {.key = nameKey("off"), .part = sf::Button{.enabled = false}},
                                  {.key = nameKey("note"), .rect = {0, 0, 60, 100}, .part = note},
                                  {.key = nameKey("shade"), .part = sf::Rectangle{FColor::rgba(255, 0, 0, 128)}}}}};
}

TEST(ScreenFile, WidgetRecordsHaveTheirFixedLayout)
{
    const sf::Label label{.font = 1, .text = 2, .color = FColor::rgba(3, 4, 5), .wordWrap = true};
    const Bytes file = sf::write({.root = {.children = {{.key = 7, .rect = {-1, 2, 9, 22}, .part = label}}}});
    const Bytes record{0, 0, 0, 7, 0x61, 0x87, 0xC0, 0x23, 0xFF, 0xFF, 0, 2, 0, 10, 0, 20, 0, 1,
                       0, 1, 0, 2, 1,    3,    0x80, 0,    0,    1,    0, 0, 0, 0,  3, 4,  5, 1};
    EXPECT_TRUE(asText(file).ends_with(asText(record)));
    const Bytes shade = sf::write({.root = {.children = {{.part = sf::Rectangle{FColor::rgba(255, 0, 0, 128)}}}}});
    const Bytes colored{0xB2, 0x10, 0x6F, 0x13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0, 0, 0x80};
    EXPECT_TRUE(asText(shade).ends_with(asText(colored)));
    EXPECT_THAT([] { sf::write({.root = {.children = {{.rect = {0, 0, 40000, 1}}}}}); }, failsWith("40000"));
}

TEST_F(ScreenFileTest, ABankBuildsWhatWasWritten)
{
    m_context.addBank(k_bank, makeFormBank());
    FScreen form;
    const ScreenBank bank(k_bank, form);
    const auto ok = bank.widget<FButton>(nameKey("ok"));
    const auto page = bank.widget<FWidgetContainer>(nameKey("page"));
    const auto name = bank.widget<FTextField>(nameKey("name"));

    EXPECT_EQ(*bank.text(100), L"\xE9t\xE9");
    EXPECT_EQ(ok->getRect(), (FRect{-5, 6, 70, 80}));
    EXPECT_EQ(ok->getSkin()->state(FButtonSkin::k_hover).imageColor, k_green);
    EXPECT_EQ(page->getContentOffset(), (FPoint{1, -2}));
    EXPECT_EQ(page->getScale(), (FPointF{0.5f, 2}));
    EXPECT_EQ(name->getParent(), page.get());
    EXPECT_EQ(name->getTextColor(), k_red);
    EXPECT_EQ(name->getSelectionColor(), FColor::rgba(10, 20, 30, 40));
    EXPECT_TRUE(bank.widget<FImage>(nameKey("film"))->getImage()->hasPixels());
    EXPECT_FALSE(bank.widget<FPlaceholder>(nameKey("spot"))->isVisible());
    EXPECT_FALSE(bank.widget<FButton>(nameKey("off"))->isEnabled());
    const auto note = bank.widget<FLabel>(nameKey("note"));
    EXPECT_EQ(note->getTextOffset(), (FPoint{4, 5}));
    EXPECT_EQ(note->getLineCount(), 2);
    EXPECT_EQ(bank.widget<FRectangle>(nameKey("shade"))->getColor(), FColor::rgba(255, 0, 0, 128));
    EXPECT_EQ(form.getCurrentView(), (FView{500, 0.5, -1}));

    form.setFocus(name);
    form.dispatchKeyDown(k_keyTab);
    EXPECT_EQ(form.getFocus(), ok.get());
    EXPECT_EQ(ok->getState(), FButtonSkin::k_hover);
    form.onPointerDown({.button = k_buttonPadLeft});
    EXPECT_EQ(form.getFocus(), name.get());
}

TEST_F(ScreenFileTest, ScreensShareAssetsAndTextsButNotWidgets)
{
    m_context.addBank(k_bank, makeFormBank());
    FScreen first;
    FScreen second;
    std::optional<ScreenBank> firstLoad(std::in_place, k_bank, first);
    std::optional<ScreenBank> secondLoad(std::in_place, k_bank, second);
    const FText text = firstLoad->text(100);

    EXPECT_EQ(secondLoad->widget<FButton>(nameKey("ok"))->getScreen(), &second);
    firstLoad.reset();
    EXPECT_EQ(secondLoad->text(100), text);
    secondLoad.reset();
    EXPECT_FALSE(service<FScreenModule>().objects().contains(100));
}

TEST_F(ScreenFileTest, AReloadGivesEveryHolderTheOtherVariant)
{
    const FText greeting = m_stock->text(k_greetingId);
    for (const auto& [context, words] : {std::pair{1, L"Salut"}, {-1, L"Hello"}, {5, L"Hello"}}) {
        m_stock->reload(context);
        EXPECT_EQ(*greeting, words);
    }
    // So do the bases by which a binding holds a shared bank.
    const BankHolder holder(k_stockBank);
    holder.reload(1);
    EXPECT_EQ(*greeting, L"Salut");
    HeldBank<k_stockBank> held;
    held.reload(-1);
    EXPECT_EQ(*greeting, L"Hello");
}

TEST_F(ScreenFileTest, AReloadNeitherCountsAUseNorBuildsTheWidgetsAgain)
{
    m_context.addBank(k_bank, makeFormBank());
    FScreen form;
    std::optional<ScreenBank> bank(std::in_place, k_bank, form);
    const auto widgets = form.children();
    for (const int context : {-1, 1, -1})
        bank->reload(context);

    EXPECT_EQ(form.children(), widgets);
    bank.reset();
    EXPECT_FALSE(service<FScreenModule>().objects().contains(100));
}

TEST_F(ScreenFileTest, AFaultyBankFailsByNameAndLeavesNothingBehind)
{
    const auto with = [](const sf::Widget& widget) {
        sf::Bank bank = makeFormBank();
        bank.root.children.push_back(widget);
        return sf::write(bank);
    };
    const auto patched = [](std::size_t at, std::uint8_t value) {
        Bytes bytes = sf::write(makeFormBank());
        bytes[at] = value;
        return bytes;
    };
    sf::Bank withoutFile = makeFormBank();
    withoutFile.assets.push_back({.id = 101, .file = "lost.png"});
    // A damaged bank that repeats an id of another bank, and fails on it, leaves that bank its object.
    sf::Bank repeating = makeFormBank();
    repeating.assets.push_back({.id = k_whiteId, .file = "lost.png"});

    const std::pair<Bytes, std::string> cases[] = {
        {patched(0, 'X'), "Screen must start with file format"},
        {patched(7, 20), "Required screen format: 21"},
        {patched(10, 2), "unknown type 2"},
        {sf::write(withoutFile), "lost.png"},
        {sf::write(repeating), "lost.png"},
        {with({.type = 0xABCD1234}), "ABCD1234"},
        {with({.part = sf::Image{777}}), "777"},
        {with({.part = sf::Image{k_fontId}}), "Object 1 is of the wrong kind"},
        {with({.part = sf::Label{.text = k_whiteId}}), "Object 2 is of the wrong kind"},
        {with({.part = sf::Button{.navigation = {.up = 0x1234}}}), "00001234"},
        {with({.key = nameKey("ok")}), "Two widgets"},
        {with({.part = sf::Label{.placement = {0, 0, {0, -0x7FFFFFFF - 1}}}}), "Text anchor out of range"},
        {with({.part = sf::Button{.placement = {0, 0, {40000, 0}}}}), "Text anchor out of range"},
        {with({.part = sf::Container{.contentOffset = {0, 40000}}}), "Content offset out of range"},
    };
    for (const auto& [bytes, cause] : cases) {
        m_context.addFile(sf::fileName(k_bank), bytes);
        const auto load = [] {
            FScreen owner;
            const ScreenBank bank(k_bank, owner);
        };
        EXPECT_THAT(load, testing::AllOf(failsWith(cause), failsWith("020/GWScreen")));
        EXPECT_FALSE(service<FScreenModule>().objects().contains(100)) << cause;
        EXPECT_TRUE(service<FScreenModule>().objects().contains(k_whiteId)) << cause;
    }
}

TEST_F(ScreenFileTest, FetchingWhatIsNotThereFailsByName)
{
    // A button of a kind of its own, which the bank's plain button is not.
    struct OwnButton : FButton {};
    m_context.addBank(k_bank, makeFormBank());
    FScreen form;
    const ScreenBank bank(k_bank, form);
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { bank.widget<FWidget>(0xBEEF); }, "0000BEEF"},
        {[&] { bank.button(nameKey("page"), {}); }, fmt::format("{:08X}", nameKey("page"))},
        {[&] { bank.button<OwnButton>(nameKey("ok"), {}); }, fmt::format("{:08X}", nameKey("ok"))},
        {[&] { bank.asset<FFont>(k_clickId); }, " 4 "},
        {[&] { bank.text(555); }, "555"},
    };
    for (const auto& [fetch, cause] : cases)
        EXPECT_THAT(fetch, testing::AllOf(failsWith(cause), failsWith("020/GWScreen")));
}

TEST_F(ScreenFileTest, ABindingThatFailsAfterItsLoadGivesItsBankBack)
{
    m_context.addBank(k_bank, makeFormBank());
    struct Binding : FScreen {
        ScreenBank bank{k_bank, *this};
        FText greeting = bank.text(100);
        FHandle<FButton> notAButton = bank.button(nameKey("page"), {});
    };
    EXPECT_THAT([] { Binding{}; }, failsWith("is of the wrong kind"));
    EXPECT_FALSE(service<FScreenModule>().objects().contains(100));
}

TEST_F(ScreenFileTest, DamageIsAFailureOrHarmless)
{
    const Bytes whole = sf::write(makeFormBank());
    for (std::size_t at = 0; at < whole.size(); ++at) {
        Bytes flipped = whole;
        flipped[at] ^= 0xFF;
        for (const Bytes& damaged : {flipped, toBytes(ByteView(whole).first(at))}) {
            m_context.addFile(sf::fileName(k_bank), damaged);
            try {
                FScreen owner;
                const ScreenBank bank(k_bank, owner);
                EXPECT_EQ(damaged.size(), whole.size());
                owner.hitTest({1, 1});
            } catch (const FDebug::LoomcraftException&) {
            }
        }
    }
}

TEST_F(ScreenFileTest, ViewsProjectContainersThatHaveADepth)
{
    const sf::Container plane{.depth = 1};
    m_context.addBank(
        k_bank, {.views = {{500, 0.508, 0.134}, {750, 0.6, 0.567}}, .root = {.children = {{.key = 1, .part = plane}}}});
    FScreen set;
    const auto box = ScreenBank(k_bank, set).widget<FWidgetContainer>(1);
    EXPECT_NEAR(box->getScale().x, 1, 0.0001);
    EXPECT_EQ(box->getTransform().offset, FPoint());

    FViewEffect camera(set);
    camera.setSpeed(0);
    camera.moveToView(1, {100});
    camera.advance(50);
    EXPECT_EQ(set.getCurrentView().x, 625);
    EXPECT_NEAR(set.getCurrentView().y, 0.554, 1e-9);
    EXPECT_NEAR(set.getCurrentView().depth, 0.3505, 1e-9);
    camera.advance(50);
    EXPECT_NEAR(box->getScale().y, 2, 0.0001);
    EXPECT_EQ(box->getTransform().offset, (FPoint{800, -102}));
    // On the way back, it sets out from where the view stands.
    camera.moveToView(0, {100});
    camera.advance(50);
    EXPECT_EQ(set.getCurrentView().x, 625);

    EXPECT_THAT([&] { set.setView(2); }, failsWith("no view 2"));
    EXPECT_THAT([&] { camera.moveToView(-1, {}); }, failsWith("no view -1"));
}

} // namespace
