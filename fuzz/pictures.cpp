#include "Fuzz.h"
#include "framework/media/FFont.h"

void fuzzFile(const FFileHandle& file)
{
    if (file->extension() == ".font") {
        FFont font;
        font.attachFile(file);
        for (const FTextLine& line : font.layoutLines(L"Où est le prix de $1,234 ?\nAVA", {120}))
            font.drawText({}, font.layoutText(line.text), [](const FGlyphQuad&) {});
        return;
    }
    FPixmap picture(file);
    const FSize size = picture.getSize();
    for (const FPoint point :
         {FPoint{0, 0}, FPoint{size.width / 2, size.height / 2}, FPoint{size.width - 1, size.height - 1}})
        picture.getPixel(point.x, point.y);
}
