#include "contentc/art/Fonts.h"
#include "contentc/art/Pictures.h"
#include "contentc/banks/BindingWriter.h"
#include "contentc/banks/ObjectIds.h"
#include "contentc/banks/Wording.h"
#include "contentc/preview/Preview.h"
#include "contentc/source/Parser.h"
#include "contentc/source/Sources.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace contentc;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

constexpr FColor k_red = FColor::rgba(255, 0, 0);
constexpr FColor k_blue = FColor::rgba(0, 0, 255);

/// Bank 2 is the one under test. It stands on bank 1, borrows from bank 4 and holds bank 3.
class BankTest : public testing::Test {
protected:
    BankTest()
    {
        m_folder.write("kit/type.vlv", "typeface plain Lato weight=700\ntypeface digits Lato letters=0123456789\n");
        m_folder.write("screens/banks.vlv", R"(
library app
    bank 1 RootBinding on=FScreen
    bank 2 TestBinding on=Root uses=4 holds=3
    bank 3
    bank 4 SharedBinding
)");
        m_folder.write("screens/001-root/bank.vlv", "button pause 0 0 9 9\n    look normal\n");
        m_folder.write("screens/004-shared/bank.vlv", R"(
picture blue 10 10 id=7
    <rect width="10" height="10" fill="#00f"/>
)");
    }

    Bitmap preview(std::string_view source, PreviewRequest request = {})
    {
        m_folder.write("screens/002-test/bank.vlv", source);
        Project project(m_folder.path());
        request.banks = {2};
        return previewBanks(project, request, JobCache(m_folder.path("cache")), {});
    }

    /// The header and the source file.
    std::pair<std::string, std::string> bind(std::string_view source)
    {
        m_folder.write("screens/002-test/bank.vlv", source);
        for (const std::string name :
             {"ScreenBank", "FScreen", "Root", "FText", "FPixmap", "FButton", "FImage", "Wheel"})
            m_folder.write("code/" + name + ".h", "");
        Project project(m_folder.path());
        writeBindings(project, m_folder.path("code"), m_folder.path("out"));
        return {std::string(asText(m_folder.read("out/bindings/TestBinding.h"))),
                std::string(asText(m_folder.read("out/bindings/TestBinding.cpp")))};
    }

    static FRect areaOf(Bitmap picture, FColor color)
    {
        for (FColor& pixel : picture.pixels)
            pixel = pixel == color ? color : k_transparent;
        return picture.visibleArea();
    }

    TemporaryFolder m_folder;
};

TEST_F(BankTest, PicturesLieWhereTheyAreDrawnInEachLanguage)
{
    const std::string source = R"(
group - 100 50 300 300 detail=2
    <rect x="20" y="30" width="[[40|60]]" height="10" fill="#f00"/>
    image dot 200 100 picture=blue hidden
)";
    const Bitmap english = preview(source, {.options = {.show = {"dot"}}});
    EXPECT_EQ(areaOf(english, k_red), FRect::at({120, 80}, {40, 10}));
    EXPECT_EQ(areaOf(english, k_blue), FRect::at({300, 150}, {10, 10}));

    const Bitmap french = preview(source, {.language = Language::k_french});
    EXPECT_EQ(areaOf(french, k_red), FRect::at({120, 80}, {60, 10}));
    EXPECT_NE(french.at(305, 155), k_blue);
}

TEST_F(BankTest, PicturesOnACanvasWiderThanTheirGroupLieWhereTheyAreDrawnToTheLastHalfPixel)
{
    // At twice the detail the red ends in the middle of the screen's pixel 145, which keeps half of it.
    const Bitmap picture = preview(R"(
group - 100 50 300 300 canvas=-20,-10,340,320 detail=2
    <rect x="5" y="5" width="40.5" height="10" fill="#f00"/>
)");
    EXPECT_EQ(areaOf(picture, k_red), FRect::at({105, 55}, {40, 10}));
    EXPECT_THAT(picture.at(145, 60).r, testing::AllOf(testing::Gt(100), testing::Lt(160)));
}

TEST_F(BankTest, ALargeOpaquePictureKeepsItsColoursAsAJpeg)
{
    const Bitmap picture = preview(R"(
image - 100 100 240 240
    <rect width="240" height="240" fill="#f00"/>
    <rect y="120" width="240" height="120" fill="#00f"/>
)");
    for (const auto& [at, color] : {std::pair{FPoint{220, 160}, k_red}, {FPoint{220, 280}, k_blue}}) {
        const FColor seen = picture.at(at.x, at.y);
        EXPECT_NEAR(seen.r, color.r, 8);
        EXPECT_NEAR(seen.b, color.b, 8);
    }
}

TEST(PictureTest, ClearPixelsBesideInkTakeItsColourAndStayClear)
{
    Bitmap picture({5, 5});
    picture.at(2, 2) = k_red;
    picture.at(3, 2) = k_blue.withAlpha(100);
    const Bitmap bled = withBledEdges(picture);
    EXPECT_EQ(bled.at(2, 2), k_red);
    EXPECT_EQ(bled.at(3, 2), k_blue.withAlpha(100));
    for (const FPoint beside : {FPoint{1, 2}, FPoint{2, 1}, FPoint{2, 3}})
        EXPECT_EQ(bled.at(beside.x, beside.y), k_red.withAlpha(0)) << beside.x << ',' << beside.y;
    EXPECT_EQ(bled.at(4, 2), k_blue.withAlpha(0));
    EXPECT_EQ(bled.at(0, 0).a, 0);
}

TEST_F(BankTest, ViewsShowWhatTheySay)
{
    const std::string source = R"(
view 400 300
view 200 100 zoom=2
group near depth=1
    fill - 180 90 40 20 color=#f00
group far depth=2
    fill - 300 200 100 100 color=#00f
)";
    const auto expectNear = [](const FRect& got, const FRect& wanted) {
        for (const auto edge : {&FRect::left, &FRect::top, &FRect::right, &FRect::bottom})
            EXPECT_NEAR(got.*edge, wanted.*edge, 1);
    };
    const Bitmap home = preview(source);
    EXPECT_EQ(areaOf(home, k_red), FRect::at({180, 90}, {40, 20}));
    expectNear(areaOf(home, k_blue), FRect::at({300, 200}, {100, 100}));
    expectNear(areaOf(preview(source, {.options = {.hide = {"far"}}, .view = 1}), k_red), {360, 280, 440, 320});
}

TEST_F(BankTest, CapitalsStandInTheMiddleOfTheirLabel)
{
    for (const std::string flag : {"", "wrap"}) {
        const FRect ink = areaOf(preview("label - 100 100 200 80 \"H\" font=plain size=40 color=#f00 " + flag), k_red);
        EXPECT_NEAR(ink.center().x, 200, 1) << flag;
        EXPECT_NEAR(ink.center().y, 140, 1) << flag;
    }
}

TEST_F(BankTest, BadSourcesStopTheBuild)
{
    const std::pair<const char*, const char*> cases[] = {
        {"image a 0 0 picture=green", "unknown picture 'green'"},
        {"label a 0 0 9 9 font=blue", "'blue' is a picture, not a font"},
        {"lable a 0 0 9 9", "unknown keyword or template 'lable'"},
        {"mark a 0 0 hiden", "cannot use 'hiden'"},
        {"<rect fill=\"url(#none)\"/>", "unknown '#none'"},
        {"button a 0 0 9 9 up=b\n  look normal", "unknown widget 'b'"},
        {"text a \"1\" id=7", "duplicate id 7"},
        {"text a \"1\" id=4400", "from 1 to 4399"},
        {"for i in 0 1\n  mark a 0 0", "duplicate name 'a'"},
        {"names a\n  same k blue\n  text k \"1\"", "duplicate key 'k'"},
        {"mark a[1] 0 0", "lacks its item 0"},
        {"button Pause 0 0 9 9\n  look normal", "bank 1 has a handler 'onPauseClicked' too"},
        {"mark pause 0 0", "bank 1 has a 'pause' too"},
        {"text a \"Hello\"", "missing translation"},
        {"<text>[[Hello]]</text>", "missing translation"},
        {"<text>[[Hello|Bonjour]</text><text>[[Bye|Salut]]</text>",
         "not \"[[Hello|Bonjour]</text><text>[[Bye|Salut]]\""},
        {"<text>[Hello|Bonjour]]</text>", "<text>[Hello|Bonjour]]\""},
        {"text a \"{price}\" \"{prix}\"", "placeholders differ"},
        {"line a \"Go {player}\" \"Va {player}\"", "cannot read a placeholder"},
        {"line a\n  en \"Go on, {player}.\" say=\"Go on, .\"\n  fr \"Allez, {player}.\" say=\"Allez.\"", "has a gap"},
        {"text a \"Add an {item}\" \"Ajoutez {item}\"", "article before a placeholder"},
        {"text a \"a\\b\" \"ab\"", "backslash"},
        {"text a \"ж\"", "lack a glyph for 'ж'"},
        {"text a \"Go 🚜\" \"Va 🚜\"", "lack a glyph for '🚜'"},
        {"label a 0 0 99 30 \"1$\" font=digits size=20", "lacks a glyph for '$'"},
        {"label a 0 0 60 30 \"Stop\" \"Arrêtez-vous\" font=plain size=20", "\"Arrêtez-vous\" overflows"},
        {"label a 0 0 60 30 sample=\"1 2 3 4 5 6\" font=plain size=20 wrap", "overflows"},
        {"picture a 9 9\n  <rect x=\"20\" width=\"5\" height=\"5\"/>", "comes out empty"},
        {"picture a 90 30\n  <text y=\"20\">[[$$12|12 $$]]</text>", "writes the amount \"12 $\""},
        {"picture a 90 30\n  <text y=\"20\">[[PRICE $$??|PRIX $$??]]</text>", "writes the amount \"$??\""},
        {"picture a 90 30\n  <desc data-room=\"60\"/><g font-family=\"Lato\" font-weight=\"700\" font-size=\"20\" "
         "letter-spacing=\"0\" stroke-width=\"0\">\n    <text y=\"20\">[[Wide|Bien trop large]]</text>",
         "\"Bien trop large\" is "},
        {"frames a 9 9\n  frame", "every frame comes out empty"},
        {"film a 100 48\n  frame", "multiples of 16"},
        {"<rect a=\"1\" a=\"2\"/>", "bad SVG"},
        {"<rect width=\"9\" height=\"9\" width=\"8\"/>",
         "near \"<defs></defs><rect width=\"9\" height=\"9\" width=\"8\"/></svg>\""},
        // The line at fault, rather than the first of its picture.
        {"<rect width=\"9\" height=\"9\"/>\n<rect fill=\"url(#none)\"/>",
         "bank.vlv:2: error: the drawing refers to an unknown '#none'"},
        {"<rect width=\"9\" height=\"9\"/>\n<g><rect></g>", "bank.vlv:2: error: '</g>' closes '<rect>'"},
    };
    for (const auto& fault : cases) {
        EXPECT_THAT([&] { preview(fault.first); }, ThrowsMessage<SourceError>(testing::AllOf(
                                                       HasSubstr("002-test/bank.vlv:"), HasSubstr(fault.second))));
    }
}

// A glyph wider than its cell, outline and all, would have its sides cut off: the kit's strips of digits refuse it.
TEST_F(BankTest, AStripOfDigitsRefusesAGlyphWiderThanItsCell)
{
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(VALUVIO_CONTENT_FOLDER) / "kit"))
        m_folder.write("kit/" + file.path().filename().string(), readDiskFile(file.path().string()));
    const std::string gilded = " 84 size=88 fill=url(#gold) outline=#3a2205";
    EXPECT_THAT([&] { preview("digits a 54" + gilded); },
                ThrowsMessage<SourceError>(testing::AllOf(HasSubstr("\"0\" is 62 wide, and its room 54"),
                                                          HasSubstr("002-test/bank.vlv:1: note: called from here"))));
    EXPECT_NO_THROW(preview("digits a 64" + gilded));
}

// Nothing would ever build them: a bank that no screen owns is loaded for its assets and texts alone.
TEST_F(BankTest, WidgetsInABankThatNoScreenOwnsStopTheBuild)
{
    m_folder.write("screens/004-shared/bank.vlv", "text name \"Amy\" \"Amélie\"\nmark spot 0 0\n");
    EXPECT_THAT([&] { preview("mark here 0 0"); },
                ThrowsMessage<SourceError>(
                    testing::AllOf(HasSubstr("004-shared/bank.vlv:2"), HasSubstr("bank 4 is not a screen's own"))));
}

TEST_F(BankTest, BindingsHaveTypedMembersThatArtDoesNotChange)
{
    const std::string members = R"(
text rules "Go" "Va" id=142
for i in 0..2
    button keys[] 0 0 9 9
        look normal
button rest 0 0 9 9 click=onPauseClicked
    look normal
button glow 0 0 9 9 as=Wheel click=onGlowClicked
    look normal
group wheel as=Wheel
names faces
    same "amy" blue
    picture "bob" 4 4
        <rect width="4" height="4"/>
)";
    const auto files = bind(members);
    for (const char* line :
         {"class TestBinding : public Root, public HeldBank<3>, public SharedBinding", "const FText m_rules;",
          "std::array<FHandle<FButton>, 3> m_keys;", "virtual void onKeysClicked(int", "FHandle<Wheel> m_wheel;",
          "std::map<std::string, FHandle<FPixmap>, std::less<>> m_faces;"})
        EXPECT_THAT(files.first, HasSubstr(line));
    EXPECT_THAT(files.first, testing::Not(HasSubstr("onPauseClicked")));
    for (const char* line :
         {"m_bank.text(142)", "onKeysClicked(2)", "onPauseClicked(button)", "asset<FPixmap>(7)",
          "m_bank.button<Wheel>(",
          "HeldBank<3>::reload(context);\n    SharedBinding::reload(context);\n    Root::refreshBindings(context);\n"
          "    m_bank.reload(context);\n    refresh();\n}"})
        EXPECT_THAT(files.second, HasSubstr(line));

    EXPECT_EQ(bind("<circle r=\"9\"/>\nlabel - 0 0 99 30 \"1\" font=plain size=20" + members), files);
}

// With advances rounded to pixels, a kerned space lets words run together.
TEST(FontTest, PairsOfLettersAreKernedButNeverASpace)
{
    JobGraph jobs;
    const Node typeface = parse("typeface plain Lato weight=700", "kit.vlv").front();
    FFontMetrics metrics;
    jobs.add({.name = "read",
              .recipe = "test 1",
              .after = {planFont(jobs, typeface, 40, typeface.where)},
              .run = [&](const std::vector<Output>& earlier) {
                  metrics = fontMetrics(earlier.front());
                  return Output{};
              }});
    const TemporaryFolder cache;
    jobs.run(JobCache(cache.path()), {});

    EXPECT_LT(metrics.findKerning(L'A', L'V'), 0);
    for (const auto& [pair, adjustment] : metrics.kerning) {
        for (const wchar_t letter : {static_cast<wchar_t>(pair & 0xFFFF), static_cast<wchar_t>(pair >> 16)})
            EXPECT_FALSE(letter == L' ' || letter == L'\u00A0' || letter == L'\u202F') << std::hex << pair;
    }
}

// A bank that outgrows its range borrows from the spare ids, never from its neighbour's.
TEST(ObjectIdsTest, NoTwoObjectsOfAnyBanksShareAnId)
{
    ObjectIds ids;
    std::set<ScreenFile::ObjectId> given{ids.claim(ObjectIds::k_firstAutomatic - 1, {})};
    for (const int bank : {1, 2, 3, 80}) {
        for (int i = 0; i < 530; ++i)
            EXPECT_TRUE(given.insert(ids.nextNamed(bank, {})).second) << bank << " named " << i;
        for (int i = 0; i < 190; ++i)
            EXPECT_TRUE(given.insert(ids.nextUnnamed(bank, {})).second) << bank << " unnamed " << i;
    }
    EXPECT_EQ(*given.begin(), ObjectIds::k_firstAutomatic - 1);
}

TEST(WordingTest, FrenchMarksAndTheGroupsOfAFigureStayOnTheLineOfWhatTheyFollow)
{
    TemporaryFolder folder;
    folder.write("a.vlv", "text t\n    en \"Is it $$10,000 or 1 500?\"\n"
                          "    fr \"Est-ce 10 000$$ ou 1 250 500 ? Le 5 et le 15 000, 1000 ou 12 34, de 50 cc\"\n");
    const Localized text = readWording(Sources(folder.path()).read("a.vlv").at(0), {});
    EXPECT_EQ(text.english, "Is it $10,000 or 1 500?");
    EXPECT_EQ(text.french,
              "Est-ce 10\u00A0000$ ou 1\u00A0250\u00A0500\u00A0? Le 5 et le 15\u00A0000, 1000 ou 12 34, de 50\u00A0cc");

    folder.write("b.vlv", "text t\n    en \"Well!\"\n    fr \"Bravo ! Prix : 5 $$ ; « oui » 50 %\"\n");
    EXPECT_EQ(readWording(Sources(folder.path()).read("b.vlv").at(0), {}).french,
              "Bravo\u00A0! Prix\u00A0: 5\u00A0$\u00A0; «\u00A0oui\u00A0» 50\u00A0%");
}

TEST(SampleBankTest, SamplesOfTheKitCompileAndFillTheScreen)
{
    const TemporaryFolder cache;
    for (const std::string sample : {"game", "kit", "menu"}) {
        Project project(VALUVIO_CONTENT_FOLDER);
        const Bitmap picture = previewBanks(project, {.banks = {64}, .folder = "samples/" + sample},
                                            JobCache(cache.path()), {.threads = 4});
        std::set<std::uint32_t> colors;
        for (const FColor pixel : picture.pixels)
            colors.insert(pixel.argb());
        EXPECT_GT(colors.size(), 10000u) << sample;
    }
}

} // namespace
