#include "contentc/art/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftglyph.h>
#include <freetype/ftstroke.h>
#include <hb.h>

#include <cmath>
#include <stdexcept>

namespace contentc {
namespace {

/// Both libraries count in 64ths of a pixel.
constexpr double k_unit = 64;

void check(FT_Error error)
{
    if (error)
        throw std::runtime_error("FreeType fails with error " + std::to_string(error));
}

std::string findFontFile(const std::string& family, int weight)
{
    using Pattern = std::unique_ptr<FcPattern, void (*)(FcPattern*)>;
    const auto* name = reinterpret_cast<const FcChar8*>(family.c_str());
    const Pattern wanted(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(wanted.get(), FC_FAMILY, name);
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcDefaultSubstitute(wanted.get());

    FcResult result{};
    const Pattern found(FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
    const auto property = [&](const char* key) {
        FcChar8* text = nullptr;
        const bool isThere = found && FcPatternGetString(found.get(), key, 0, &text) == FcResultMatch;
        return std::string(isThere ? reinterpret_cast<const char*>(text) : "");
    };
    if (property(FC_FAMILY) != family)
        throw std::runtime_error("the font family '" + family + "' is not installed: run scripts/setup");
    return property(FC_FILE);
}

FontFace::Shape toShape(const FT_BitmapGlyphRec& glyph)
{
    const FT_Bitmap& pixels = glyph.bitmap;
    FontFace::Shape shape{Bitmap({static_cast<int>(pixels.width), static_cast<int>(pixels.rows)}),
                          {glyph.left, -glyph.top}};
    for (int y = 0; y < shape.coverage.size.height; ++y) {
        for (int x = 0; x < shape.coverage.size.width; ++x)
            shape.coverage.at(x, y).a = pixels.buffer[y * pixels.pitch + x];
    }
    return shape;
}

} // namespace

FontFace::FontFace(const std::string& family, int weight, double size)
    : m_library(nullptr, [](FT_Library library) { FT_Done_FreeType(library); }),
      m_face(nullptr, [](FT_Face face) { FT_Done_Face(face); }),
      m_shaper(nullptr, hb_font_destroy)
{
    const std::string path = findFontFile(family, weight);
    const auto scale = static_cast<int>(std::lround(size * k_unit));

    FT_Library library = nullptr;
    check(FT_Init_FreeType(&library));
    m_library.reset(library);
    FT_Face face = nullptr;
    check(FT_New_Face(library, path.c_str(), 0, &face));
    m_face.reset(face);
    check(FT_Set_Char_Size(face, 0, scale, 0, 0));

    const Owned<hb_blob_t> file(hb_blob_create_from_file(path.c_str()), hb_blob_destroy);
    const Owned<hb_face_t> tables(hb_face_create(file.get(), 0), hb_face_destroy);
    m_shaper.reset(hb_font_create(tables.get()));
    hb_font_set_scale(m_shaper.get(), scale, scale);
}

bool FontFace::has(wchar_t letter) const
{
    return FT_Get_Char_Index(m_face.get(), static_cast<FT_ULong>(letter)) != 0;
}

FontFace::Shape FontFace::shape(wchar_t letter, double outline) const
{
    check(FT_Load_Char(m_face.get(), static_cast<FT_ULong>(letter), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT));
    FT_Glyph glyph = nullptr;
    check(FT_Get_Glyph(m_face->glyph, &glyph));
    FT_Error error = 0;
    if (outline > 0) {
        FT_Stroker stroker = nullptr;
        error = FT_Stroker_New(m_library.get(), &stroker);
        if (!error) {
            FT_Stroker_Set(stroker, std::lround(outline * k_unit), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                           0);
            error = FT_Glyph_Stroke(&glyph, stroker, true);
            FT_Stroker_Done(stroker);
        }
    }
    if (!error)
        error = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true);
    const Owned<FT_GlyphRec> owner(glyph, FT_Done_Glyph);
    check(error);
    return toShape(*reinterpret_cast<FT_BitmapGlyph>(glyph));
}

double FontFace::advance(wchar_t letter) const
{
    const FT_UInt index = FT_Get_Char_Index(m_face.get(), static_cast<FT_ULong>(letter));
    return hb_font_get_glyph_h_advance(m_shaper.get(), index) / k_unit;
}

double FontFace::kerning(wchar_t first, wchar_t second) const
{
    // An atlas has one glyph a letter, so nothing may be put in their place.
    static const auto k_plainLetters = [] {
        std::vector<hb_feature_t> features;
        for (const char* feature : {"-liga", "-clig", "-calt", "-rlig", "-init", "-fina", "-ccmp"})
            hb_feature_from_string(feature, -1, &features.emplace_back());
        return features;
    }();
    const Owned<hb_buffer_t> buffer(hb_buffer_create(), hb_buffer_destroy);
    const hb_codepoint_t pair[] = {static_cast<hb_codepoint_t>(first), static_cast<hb_codepoint_t>(second)};
    hb_buffer_add_codepoints(buffer.get(), pair, 2, 0, 2);
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), HB_SCRIPT_LATIN);
    hb_shape(m_shaper.get(), buffer.get(), k_plainLetters.data(), static_cast<unsigned>(k_plainLetters.size()));

    unsigned count = 0;
    const hb_glyph_position_t* placed = hb_buffer_get_glyph_positions(buffer.get(), &count);
    return count == 2 ? (placed[0].x_advance + placed[1].x_offset) / k_unit - advance(first) : 0;
}

} // namespace contentc
