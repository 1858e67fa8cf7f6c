#pragma once

#include "framework/media/image/Bitmap.h"

#include <memory>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace contentc {

/// An installed font at one size, through FreeType and HarfBuzz. For one thread.
class FontFace final {
public:
    /// `weight` as in SVG: 400 is regular, 700 bold. Throws when the family is not installed.
    FontFace(const std::string& family, int weight, double size);

    /// How much of each pixel a glyph covers, as alpha, and where that lies from the pen.
    struct Shape {
        Bitmap coverage;
        FPoint origin;
    };

    bool has(wchar_t letter) const;
    /// Widened by `outline` pixels all round.
    Shape shape(wchar_t letter, double outline = 0) const;
    double advance(wchar_t letter) const;
    double kerning(wchar_t first, wchar_t second) const;

private:
    template <class T>
    using Owned = std::unique_ptr<T, void (*)(T*)>;

    Owned<FT_LibraryRec_> m_library;
    Owned<FT_FaceRec_> m_face;
    Owned<hb_font_t> m_shaper;
};

} // namespace contentc
