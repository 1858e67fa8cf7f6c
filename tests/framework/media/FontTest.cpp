#include "framework/files/ByteWriter.h"
#include "framework/media/MediaTest.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/text/FFontModule.h"
#include "framework/media/text/FontWriter.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Field;

namespace {

constexpr FColor k_red = FColor::rgba(255, 0, 0);

/// Every glyph advances by 10, and reaches 1 before the pen and 2 past it.
FFontMetrics makeMetrics(int scale = 1)
{
    FFontMetrics metrics{.scale = scale, .lineBox = {-1, -16, 12, 4}, .alignBox = {-1, -13, 12, 1}};
    int x = 0;
    for (const wchar_t code : std::wstring_view(L" ABVx\\\xFB01")) {
        metrics.glyphs[code] = {.box = {-1, -12, 12, 2}, .atlasRect = FRect::at({x, 1}, {13, 14}), .advance = 10};
        x += 13;
    }
    metrics.kerning = {{FFontMetrics::kerningKey(L'A', L'V'), -3}, {FFontMetrics::kerningKey(L'A', L'\xFB01'), 5}};
    return metrics;
}

class FontTest : public MediaTest {
protected:
    static FHandle<FFont> makeFont(const FFontMetrics& metrics)
    {
        return makeAsset<FFont>("a.font", writeFont(makeBusyPicture({96, 16}), metrics));
    }

    std::vector<FGlyphQuad> draw(std::wstring_view text, const FTextStyle& style = {}, int limit = FFont::k_wholeText)
    {
        std::vector<FGlyphQuad> quads;
        m_font->drawText(
            {100, 50}, m_font->layoutText(text, style), [&](const FGlyphQuad& quad) { quads.push_back(quad); }, limit);
        return quads;
    }

    FHandle<FFont> m_font = makeFont(makeMetrics());
};

TEST_F(FontTest, LoadsAsWrittenAndAgainAfterAnUnload)
{
    for (int load = 0; load < 2; ++load) {
        EXPECT_EQ(pictureOf(*m_font->atlas()), makeBusyPicture({96, 16}));
        EXPECT_EQ(m_font->getLineHeight(), 20);
        EXPECT_EQ(m_font->findGlyph(L'B')->atlasRect, (FRect{26, 1, 39, 15}));
        EXPECT_FALSE(m_font->findGlyph(L'Z'));
        EXPECT_EQ(m_font->kerning(L'A', L'\xFB01'), 5);
        EXPECT_EQ(m_font->kerning(L'V', L'A'), 0);
        m_font->unload();
    }
    EXPECT_THAT([] { makeFont(makeMetrics(0))->ensureLoaded(); }, failsWith("m_atlasScale (0)"));
}

// Written field by field, not by our own writer, so that the two cannot agree on a mistake.
TEST_F(FontTest, ReadsEachFieldOfTheFile)
{
    BigEndianWriter file;
    file.writeBytes(writePng(makeBusyPicture({4, 4})));
    // What nothing reads, filled so that reading it by mistake would show.
    file.writeInt32(-1);
    file.writeBytes(Bytes(34, 0xCC));
    file.writeByte(0xDD);
    file.writeByte(2);       // The scale.
    file.writeInt16(0xFFFB); // Kept, and read by nothing.
    file.writeInt16(2);
    for (const int code : {0x41, 0x9000})
        file.writeInt16(code);
    for (const int value : {-1, -20, 30, 6, 0, -15, 29, 2, -2, -14, 9, 3, 12, 7, 8, 0, 0, 0, 0, 4, 1, 2})
        file.writeInt16(value);
    file.writeInt16(2);
    file.writeInt32(0x9000'0041);
    file.writeInt16(-3);
    file.writeInt32(0x0041'9000);
    file.writeInt16(7);

    const auto font = makeAsset<FFont>("hand.font", file.take());
    EXPECT_EQ(pictureOf(*font->atlas()), makeBusyPicture({4, 4}));
    EXPECT_EQ(font->scale(), 2);
    EXPECT_EQ(font->lineBox(), (FRect{-2, -21, 31, 7}));
    EXPECT_EQ(font->alignBox(), (FRect{-1, -16, 30, 3}));
    EXPECT_EQ(font->getLineHeight(), 14);

    const FGlyph a = *font->findGlyph(L'A');
    EXPECT_EQ(a.box, (FRect{-3, -15, 10, 4}));
    EXPECT_EQ(a.atlasRect, (FRect{7, 8, 20, 27}));
    EXPECT_EQ(a.advance, 12);
    const FGlyph dot = *font->findGlyph(L'\x9000');
    EXPECT_EQ(dot.box, (FRect{-1, -1, 1, 1}));
    EXPECT_EQ(dot.atlasRect, (FRect{1, 2, 3, 4}));
    EXPECT_EQ(dot.advance, 4);

    // The first code of a pair is the lower half of its key.
    EXPECT_EQ(font->kerning(L'A', L'\x9000'), -3);
    EXPECT_EQ(font->kerning(L'\x9000', L'A'), 7);
}

TEST_F(FontTest, ACodeGivenTwiceNamesTheLaterGlyph)
{
    FFontMetrics metrics = makeMetrics();
    metrics.glyphs = {{L'A', metrics.glyphs[L'A']}, {L'B', metrics.glyphs[L'B']}};
    Bytes file = writeFont(makeBusyPicture({96, 16}), metrics);
    // After the picture come 42 bytes, the number of glyphs, and their codes: the second is made the first's.
    const auto codes = std::ranges::search(file, std::string_view("IEND")).end() + 4 + 44;
    ASSERT_EQ(codes[-1], 2);
    const auto first = static_cast<wchar_t>(codes[1]), second = static_cast<wchar_t>(codes[3]);
    codes[3] = codes[1];

    const auto font = makeAsset<FFont>("twice.font", file);
    EXPECT_EQ(font->findGlyph(first)->atlasRect, metrics.glyphs[second].atlasRect);
    EXPECT_FALSE(font->findGlyph(second));
}

TEST_F(FontTest, LaysOutWithoutItsAtlasWhileAGatheringTakesIt)
{
    std::vector<FHandle<FPixmap>> atlases;
    {
        const FFont::AtlasGathering gathering(atlases);
        EXPECT_EQ(m_font->measureText(L"AVB"), (FSize{27, 20}));
    }
    ASSERT_EQ(atlases.size(), 1U);
    EXPECT_EQ(atlases[0], m_font->atlas());
    EXPECT_FALSE(atlases[0]->isReady());
    EXPECT_EQ(pictureOf(*atlases[0]), makeBusyPicture({96, 16}));

    // Elsewhere the atlas is decoded as the font loads, also from a stream that has no file.
    const FHandle<FFont> streamed = service<FFontModule>().createFromStream(
        makeMemoryStream(writeFont(makeBusyPicture({8, 8}), makeMetrics()), "b.font"));
    EXPECT_TRUE(streamed->atlas()->isReady());
    EXPECT_EQ(pictureOf(*streamed->atlas()), makeBusyPicture({8, 8}));

    // A broken atlas is found where it is decoded, under the font's name.
    Bytes broken = writeFont(makeBusyPicture({96, 16}), makeMetrics());
    broken[60] ^= 0xFF;
    atlases.clear();
    const FHandle<FFont> font = makeAsset<FFont>("broken.font", broken);
    {
        const FFont::AtlasGathering gathering(atlases);
        font->ensureLoaded();
    }
    ASSERT_EQ(atlases.size(), 1U);
    EXPECT_THAT([&] { atlases[0]->rootPixmap(); }, failsWith("broken.font"));
    font->unload();
    EXPECT_THAT([&] { font->ensureLoaded(); }, failsWith("broken.font"));
}

TEST_F(FontTest, StoresBoxesWithoutTheirBorder)
{
    const Bytes file = writeFont(Bitmap({2, 2}), {.glyphs = {{L'A', {{-1, -1, 1, 1}, {5, 6, 7, 8}, 4}}}});
    EXPECT_EQ(toBytes(ByteView(file).last(16)), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 5, 0, 6, 0, 0}));
}

TEST_F(FontTest, KernsMeasuresAndStopsAtTheWidthLimit)
{
    const FTextLayout layout = m_font->layoutText(L"AVB");
    EXPECT_THAT(layout.positions,
                ElementsAre(Field(&FGlyphPosition::x, 0), Field(&FGlyphPosition::x, 7), Field(&FGlyphPosition::x, 17)));
    EXPECT_EQ(layout.glyphBox, (FTextBox{0, -12, 27, 2}));
    EXPECT_EQ(layout.frameBox, (FTextBox{-1, -16, 29, 4}));
    EXPECT_EQ(m_font->measureText(L"AVB"), (FSize{27, 20}));

    EXPECT_EQ(m_font->layoutText(L"AVB", {.widthLimit = 28}).advance, 27);
    EXPECT_EQ(m_font->layoutText(L"AVB", {.widthLimit = 27}).advance, 17);

    const FTextLayout empty = m_font->layoutText(L"");
    EXPECT_TRUE(empty.positions.empty());
    EXPECT_EQ(empty.glyphBox, FTextBox{});
    EXPECT_EQ(empty.frameBox, (FTextBox{0, -16, 0, 4}));

    // A text begins after code 0, as does a glyph after a character that the font lacks or a carriage return; a
    // bell is a space that keeps its own code.
    FFontMetrics metrics = makeMetrics();
    metrics.kerning[FFontMetrics::kerningKey(0, L'V')] = 4;
    metrics.kerning[FFontMetrics::kerningKey(L'\a', L'V')] = 2;
    // Line ends are spaces even in a font that has glyphs for them.
    metrics.glyphs[L'\r'] = metrics.glyphs[L'\n'] = metrics.glyphs[L'B'];
    m_font = makeFont(metrics);
    const auto at = [](auto... x) { return ElementsAre(Field(&FGlyphPosition::x, x)...); };
    EXPECT_THAT(m_font->layoutText(L"VZV").positions, at(4, 14, 28));
    EXPECT_THAT(m_font->layoutText(L"V\aV\rV").positions, at(4, 14, 26, 36, 50));

    // A last glyph that ends before the pen leaves the frame at the pen.
    FGlyph& narrow = metrics.glyphs[L'x'];
    narrow.box.right -= 6;
    narrow.atlasRect.right -= 6;
    m_font = makeFont(metrics);
    EXPECT_EQ(m_font->layoutText(L"Vx").frameBox.right, 24);

    // The frame begins where the glyph that reaches furthest left does, measured from its pen.
    narrow.box.left -= 7;
    narrow.atlasRect.left -= 7;
    m_font = makeFont(metrics);
    EXPECT_EQ(m_font->layoutText(L"Ax").frameBox.left, -1);
    EXPECT_EQ(m_font->layoutText(L"xA").frameBox.left, -8);
}

TEST_F(FontTest, AlignsToTheDrawingPoint)
{
    const int lefts[] = {100, 99, 89, 79, 77};
    const int tops[] = {54, 51, 41, 38, 37, 34};
    for (int h = 0; h < std::ssize(lefts); ++h) {
        for (int v = 0; v < std::ssize(tops); ++v) {
            const auto quads = draw(L"AB", {.hAlign = HorizontalAlignment(h), .vAlign = VerticalAlignment(v)});
            EXPECT_EQ(quads.at(0).position, toFloat({lefts[h], tops[v]})) << h << ' ' << v;
        }
    }
    // A text starts on a whole pixel, whatever the point it is drawn at.
    std::vector<FGlyphQuad> quads;
    m_font->drawText(
        {100.7f, 50.6f}, m_font->layoutText(L"AB"), [&](const FGlyphQuad& quad) { quads.push_back(quad); },
        FFont::k_wholeText);
    EXPECT_EQ(quads.at(0).position, toFloat({lefts[1], tops[3]}));
    // Centred, a text of an odd width moves left by half of it less the half pixel: kerned, AV is 17 wide.
    EXPECT_EQ(draw(L"AV", {.hAlign = HorizontalAlignment::k_center}).at(0).position.x, 91);
}

TEST_F(FontTest, AScaledFontIsLaidOutInScreenPixels)
{
    m_font = makeFont(makeMetrics(2));
    EXPECT_EQ(m_font->measureText(L"AVB"), (FSize{14, 10}));
    const FGlyphQuad second = draw(L"AVB").at(1);
    EXPECT_EQ(second.position, (FPointF{102.5f, 44}));
    EXPECT_EQ(second.scale, 0.5f);
}

TEST_F(FontTest, EscapesColourGlyphsAndCountAsCharacters)
{
    const FTextStyle style{.colors = {k_white, k_red, k_black, k_black}};
    const auto glyph = [&](wchar_t code, FColor color) {
        return AllOf(Field(&FGlyphQuad::source, m_font->findGlyph(code)->atlasRect), Field(&FGlyphQuad::color, color));
    };
    const std::wstring text = LR"(A\c1\B\C9\\\\xZ\c2\)";
    EXPECT_THAT(draw(text, style), ElementsAre(glyph(L'A', k_white), glyph(L'B', k_red), glyph(L'\\', k_red),
                                               glyph(L'x', k_red), glyph(L' ', k_red), glyph(L' ', k_black)));
    FTextStyle fromRed = style;
    fromRed.colorIndex = 1;
    EXPECT_THAT(draw(LR"(A\c0\B)", fromRed), ElementsAre(glyph(L'A', k_red), glyph(L'B', k_white)));
    EXPECT_EQ(draw(text, style, 6).size(), 2u);
    EXPECT_EQ(draw(text, style, 7).size(), 3u);
    // A nought is a digit like the others, and a number of no digits is colour 0.
    EXPECT_THAT(draw(LR"(A\c01\B)", style), ElementsAre(glyph(L'A', k_white), glyph(L'B', k_red)));
    EXPECT_THAT(draw(LR"(A\c\B)", fromRed), ElementsAre(glyph(L'A', k_red), glyph(L'B', k_white)));

    // An escape belongs to the glyph after it, and kerning pairs that glyph with the one before the escape.
    EXPECT_THAT(m_font->layoutText(LR"(A\c1\V)").positions,
                ElementsAre(AllOf(Field(&FGlyphPosition::charIndex, 0), Field(&FGlyphPosition::x, 0)),
                            AllOf(Field(&FGlyphPosition::charIndex, 1), Field(&FGlyphPosition::x, 7))));
}

TEST_F(FontTest, BadEscapesAreFailures)
{
    const std::pair<const wchar_t*, const char*> cases[] = {
        {LR"(A\)", R"(Invalid string: A\)"},
        {LR"(\c)", "Invalid string: "},
        {LR"(\c12)", "charnum (4) < textLen (4)"},
        {LR"(\c1a\)", "nextchar (a)"},
        {LR"(\c65536\)", "escapeId (65536) < 65536"},
        {LR"(\s3\)", "special=true: invalid escapeId (3)"},
        {LR"(\I4\)", "special=false: invalid escapeId (4)"},
    };
    for (const auto& bad : cases)
        EXPECT_THAT([&] { m_font->layoutText(bad.first); }, failsWith(bad.second));
}

TEST_F(FontTest, AFontWithoutASpaceLeavesABlank)
{
    FFontMetrics metrics = makeMetrics();
    metrics.glyphs.erase(L' ');
    m_font = makeFont(metrics);
    EXPECT_TRUE(draw(L"A B").at(1).source.isEmpty());
    EXPECT_EQ(m_font->measureText(L"A\nB").width, 25);

    // Nor does a font of no glyphs fail: each character is a blank.
    metrics.glyphs.clear();
    m_font = makeFont(metrics);
    const auto blanks = draw(L"AB");
    ASSERT_EQ(blanks.size(), 2u);
    EXPECT_TRUE(blanks[0].source.isEmpty() && blanks[1].source.isEmpty());
    EXPECT_EQ(m_font->measureText(L"AB").width, 10);
}

TEST_F(FontTest, BreaksLines)
{
    const struct {
        const wchar_t* text;
        std::vector<int> widths;
        std::vector<FTextLine> lines;
    } cases[] = {
        {L"", {50}, {}},
        {L"A\n", {50}, {{L"A", 0}}},
        {L"A\n\nB", {50}, {{L"A", 0}, {L"", 2}, {L"B", 3}}},
        {L"x\nAA BB xx", {65}, {{L"x", 0}, {L"AA BB", 2}, {L"xx", 8}}},
        {L"AABBxxA", {35, 25}, {{L"AAB", 0}, {L"Bx", 3}, {L"xA", 5}}},
        // A glyph that would end right on the width goes to the next line.
        {L"AAAA", {30}, {{L"AA", 0}, {L"AA", 2}}},
        {LR"(AA \c1\BB)", {45}, {{L"AA", 0}, {LR"(\c1\BB)", 3}}},
        // The space after a word that fits is what crosses the end.
        {L"AAA BBB", {35}, {{L"AAA", 0}, {L"BBB", 4}}},
        {L"AA AAA BB", {65}, {{L"AA AAA", 0}, {L"BB", 7}}},
        {L"AAA ", {35}, {{L"AAA", 0}}},
        // Nor does a space that begins a line end it there.
        {L" AAAA", {30}, {{L" A", 0}, {L"AA", 2}, {L"A", 4}}},
        // A no-break space, as French puts before an exclamation mark, binds.
        {L"A B\xA0"
         L"BB",
         {45},
         {{L"A", 0},
          {L"B\xA0"
           L"BB",
           2}}},
        {L"AB AB", {5}, {{L"AB AB", 0}}},
        {L"AB AB", {0}, {{L"AB AB", 0}}},
    };
    for (const auto& [text, widths, lines] : cases)
        EXPECT_THAT(m_font->layoutLines(text, widths), ElementsAreArray(lines)) << text;
}

} // namespace
