#include "Fuzz.h"
#include "framework/media/FFont.h"

void fuzzFile(const FFileHandle& file)
{
    if (file->extension() == ".font") {
        FFont font;
        std::vector<FHandle<FPixmap>> atlases;
        {
            // Laid out before its atlas is decoded, as while a screen is made.
            const FFont::AtlasGathering gathering(atlases);
            font.attachFile(file);
            for (const FTextLine& line : font.layoutLines(L"Où est le prix de $1,234 ?\nAVA", {120}))
                font.drawText({}, font.layoutText(line.text), [](const FGlyphQuad&) {});
        }
        for (const FHandle<FPixmap>& atlas : atlases)
            atlas->getPixel(0, 0);
        return;
    }
    // Measured before it is decoded, as a widget that takes its size does.
    FPixmap picture(file, FAsset::k_loadOnUse);
    const FSize size = picture.getSize();
    for (const FPoint point :
         {FPoint{0, 0}, FPoint{size.width / 2, size.height / 2}, FPoint{size.width - 1, size.height - 1}})
        picture.getPixel(point.x, point.y);
}
