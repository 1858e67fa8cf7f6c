#include "contentc/art/Fonts.h"

#include "contentc/art/FontFace.h"
#include "contentc/art/Pictures.h"
#include "framework/core/FString.h"
#include "framework/files/ByteWriter.h"
#include "framework/media/text/FontWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace contentc {
namespace {

constexpr wchar_t k_noBreakSpace = 0xA0;
constexpr wchar_t k_narrowSpace = 0x202F;
/// As a part of the size. With advances rounded to pixels, a narrower or a kerned space lets words run together.
constexpr double k_leastSpace = 0.26;

const std::wstring& gameLetters()
{
    static const std::wstring letters = [] {
        std::wstring all = L"ÀÂÄÆÇÈÉÊËÎÏÑÔÖÙÛÜŒŸàáâäæçèéêëíîïñóôöùúûüÿœ«»°²½¢£€©®™×·•–—‘’“”…";
        all += {k_noBreakSpace, k_narrowSpace};
        for (wchar_t letter = L' '; letter <= L'~'; ++letter)
            all += letter;
        return all;
    }();
    return letters;
}

/// What a `typeface` line says, in pixels for one size.
struct Style {
    Style(const Node& line, double fontSize)
        : family(line.word(1)),
          weight(line.integerOption("weight", 400)),
          size(fontSize),
          outline(line.numberOption("outline", 0) * size),
          outlineColor(line.colorOption("outlineColor", k_black)),
          shadow(static_cast<int>(std::ceil(line.numberOption("shadow", 0) * size))),
          shadowColor(line.colorOption("shadowColor", k_black.withAlpha(150))),
          spacing(line.numberOption("spacing", 0) * size),
          leading(line.numberOption("leading", 1.25))
    {
        line.expect(2, 2, "weight fill outline outlineColor shadow shadowColor spacing leading letters");
        for (const std::string& color : line.listOption("fill"))
            fill.push_back(line.toColor(color));
        const std::string* only = line.findOption("letters");
        letters = only ? FString::fromUtf8(*only) + L' ' + k_noBreakSpace : gameLetters();
    }

    std::string family;
    int weight;
    double size;
    std::vector<FColor> fill; ///< From the top of the capitals to the baseline.
    double outline;
    FColor outlineColor;
    int shadow;
    FColor shadowColor;
    double spacing;
    double leading;
    std::wstring letters;
};

FColor blend(FColor from, FColor to, double t)
{
    const auto channel = [t](double a, double b) { return static_cast<int>(std::lround(std::lerp(a, b, t))); };
    return FColor::rgba(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a));
}

FColor over(FColor top, FColor below)
{
    const double alpha = top.a + below.a * (255 - top.a) / 255.0;
    return alpha > 0 ? blend(below, top, top.a / alpha).withAlpha(static_cast<int>(std::lround(alpha))) : below;
}

class AtlasMaker {
public:
    explicit AtlasMaker(const Style& style)
        : m_style(style), m_face(style.family, style.weight, style.size), m_capHeight(-m_face.shape(L'H').origin.y)
    {
        // Capitals stand in the middle of the line, so that a centred text looks centred.
        const auto lineHeight = static_cast<int>(std::lround(style.size * style.leading));
        const int top = -(lineHeight + m_capHeight) / 2;
        m_metrics.lineBox = m_metrics.alignBox = {0, top, static_cast<int>(style.size), top + lineHeight};
    }

    Output make(const std::string& name)
    {
        for (const wchar_t letter : m_style.letters) {
            if (m_face.has(drawnAs(letter)))
                addGlyph(letter);
        }
        addKerning();
        const Bitmap atlas = pack();
        return {{name, writeFont(atlas, m_metrics)}, {"metrics", metricsNote(), Archive::k_none}};
    }

private:
    static wchar_t drawnAs(wchar_t letter)
    {
        return letter == k_noBreakSpace || letter == k_narrowSpace ? L' ' : letter;
    }

    FColor fillAt(int y) const
    {
        const std::vector<FColor>& stops = m_style.fill;
        if (stops.size() < 2)
            return stops.empty() ? k_white : stops[0];
        const double along =
            std::clamp(1 + (y + 0.5) / m_capHeight, 0.0, 0.999) * static_cast<double>(stops.size() - 1);
        const auto index = static_cast<std::size_t>(along);
        return blend(stops[index], stops[index + 1], along - std::floor(along));
    }

    void addGlyph(wchar_t letter)
    {
        const FontFace::Shape body = m_face.shape(drawnAs(letter));
        const FontFace::Shape rim = m_face.shape(drawnAs(letter), m_style.outline);
        const FRect box{rim.origin.x - 1, rim.origin.y - 1, rim.origin.x + rim.coverage.size.width + 1,
                        rim.origin.y + rim.coverage.size.height + m_style.shadow + 1};
        const bool isPlain = m_style.outline == 0 && m_style.shadow == 0;
        Bitmap picture(box.size(), (isPlain ? fillAt(0) : m_style.outlineColor).withAlpha(0));
        const auto paint = [&](const FontFace::Shape& shape, int drop, const auto& colorAt) {
            for (int y = 0; y < shape.coverage.size.height; ++y) {
                const FColor color = colorAt(shape.origin.y + y);
                for (int x = 0; x < shape.coverage.size.width; ++x) {
                    const FPoint at = shape.origin + FPoint{x, y + drop} - box.topLeft();
                    const int alpha = color.a * shape.coverage.at(x, y).a / 255;
                    picture.at(at.x, at.y) = over(color.withAlpha(alpha), picture.at(at.x, at.y));
                }
            }
        };
        if (m_style.shadow > 0) {
            paint(body, m_style.shadow, [&](int) { return m_style.shadowColor; });
            if (m_style.outline > 0)
                paint(rim, m_style.shadow, [&](int) { return m_style.shadowColor; });
        }
        if (m_style.outline > 0)
            paint(rim, 0, [&](int) { return m_style.outlineColor; });
        paint(body, 0, [&](int y) { return fillAt(y); });

        double advance = m_face.advance(drawnAs(letter));
        if (drawnAs(letter) == L' ')
            advance = std::max(advance, m_style.size * k_leastSpace) * (letter == k_narrowSpace ? 0.6 : 1);
        m_metrics.glyphs[letter] = {box, {}, static_cast<int>(std::lround(advance + m_style.spacing))};
        m_pictures[letter] = std::move(picture);
    }

    void addKerning()
    {
        for (const auto& [first, firstPicture] : m_pictures) {
            for (const auto& [second, secondPicture] : m_pictures) {
                if (drawnAs(first) == L' ' || drawnAs(second) == L' ')
                    continue;
                if (const long adjustment = std::lround(m_face.kerning(first, second)))
                    m_metrics.kerning[FFontMetrics::kerningKey(first, second)] = static_cast<int>(adjustment);
            }
        }
    }

    /// In rows, the tallest glyphs first.
    Bitmap pack()
    {
        std::vector<wchar_t> letters;
        double area = 0;
        for (const auto& [letter, picture] : m_pictures) {
            letters.push_back(letter);
            area += static_cast<double>(picture.pixels.size());
        }
        std::ranges::stable_sort(letters, std::greater(),
                                 [&](wchar_t letter) { return m_pictures[letter].size.height; });

        FSize size{static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::sqrt(area) + 2 * m_style.size))), 0};
        FPoint pen;
        for (const wchar_t letter : letters) {
            FGlyph& glyph = m_metrics.glyphs[letter];
            if (pen.x + glyph.box.width() > size.width)
                pen = {0, size.height};
            glyph.atlasRect = FRect::at(pen, glyph.box.size());
            pen.x = glyph.atlasRect.right;
            size.height = std::max(size.height, glyph.atlasRect.bottom);
        }

        Bitmap atlas(size);
        for (const auto& [letter, picture] : m_pictures) {
            const FRect place = m_metrics.glyphs[letter].atlasRect;
            for (int y = 0; y < place.height(); ++y)
                std::copy_n(&picture.at(0, y), place.width(), &atlas.at(place.left, place.top + y));
        }
        return atlas;
    }

    Bytes metricsNote() const
    {
        BigEndianWriter note;
        note.writeInt32(m_metrics.lineBox.height());
        note.writeInt32(std::ssize(m_metrics.glyphs));
        for (const auto& [letter, glyph] : m_metrics.glyphs) {
            note.writeInt32(letter);
            note.writeInt32(glyph.advance);
        }
        for (const auto& [pair, adjustment] : m_metrics.kerning) {
            note.writeInt32(pair);
            note.writeInt32(adjustment);
        }
        return note.take();
    }

    const Style& m_style;
    FontFace m_face;
    int m_capHeight;
    FFontMetrics m_metrics;
    std::map<wchar_t, Bitmap> m_pictures;
};

} // namespace

bool isGameLetter(wchar_t letter)
{
    return gameLetters().find(letter) != std::wstring::npos;
}

JobId planFont(JobGraph& jobs, const Node& typeface, double size, const Location& where)
{
    if (size < 4 || size > 200)
        where.fail("a font's size is from 4 to 200, not {}", size);
    Job job{.recipe = "font 5", .inputs = {typeface.fingerprint(), std::to_string(size)}, .where = where};
    job.name = fmt::format("{}-{}-{}.font", nameByContent("fonts", job.inputs), typeface.word(0), size);
    job.run = [style = Style(typeface, size), name = job.name](const auto&) { return AtlasMaker(style).make(name); };
    return jobs.add(std::move(job));
}

FFontMetrics fontMetrics(const Output& font)
{
    BigEndianReader note(font.back().content);
    FFontMetrics metrics;
    metrics.lineBox.bottom = note.readInt();
    for (int count = note.readInt(); count > 0; --count) {
        FGlyph& glyph = metrics.glyphs[static_cast<wchar_t>(note.readInt())];
        glyph.advance = note.readInt();
    }
    while (!note.atEnd()) {
        int& adjustment = metrics.kerning[note.readUInt()];
        adjustment = note.readInt();
    }
    return metrics;
}

} // namespace contentc
