#include "framework/media/text/FontWriter.h"

#include "framework/files/ByteWriter.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/text/FFontModule.h"

#include <map>

namespace {

template <class Field>
void writeField(BigEndianWriter& writer, std::int64_t value)
{
    FDebug::check(std::in_range<Field>(value), "A value does not fit the font file");
    sizeof(Field) == 1 ? writer.writeByte(value) : writer.writeInt16(value);
}

void writeShorts(BigEndianWriter& writer, std::initializer_list<int> values)
{
    for (const int value : values)
        writeField<std::int16_t>(writer, value);
}

void writeBox(BigEndianWriter& writer, const FRect& box)
{
    constexpr int border = FFontModule::k_border;
    writeShorts(writer, {box.left + border, box.top + border, box.right - border, box.bottom - border});
}

} // namespace

Bytes writeFont(const Bitmap& atlas, const FFontMetrics& metrics)
{
    // Sorted, so that the same font always gives the same file.
    const std::map<wchar_t, FGlyph> glyphs(metrics.glyphs.begin(), metrics.glyphs.end());
    const std::map<std::uint32_t, int> kerning(metrics.kerning.begin(), metrics.kerning.end());

    BigEndianWriter writer;
    writer.writeBytes(writePng(atlas));
    writer.writeBytes(Bytes(FFontModule::k_unusedBytes));
    writeField<std::int8_t>(writer, metrics.scale);
    writer.writeInt16(0);

    writeField<std::uint16_t>(writer, std::ssize(glyphs));
    for (const auto& [code, glyph] : glyphs)
        writeField<std::uint16_t>(writer, code);
    writeBox(writer, metrics.lineBox);
    writeBox(writer, metrics.alignBox);
    for (const auto& [code, glyph] : glyphs) {
        FDebug::check(glyph.box.size() == glyph.atlasRect.size(), "A glyph's box and atlas rectangle differ in size");
        writeBox(writer, glyph.box);
        writeShorts(writer, {glyph.advance, glyph.atlasRect.left, glyph.atlasRect.top});
    }

    writeField<std::uint16_t>(writer, std::ssize(kerning));
    for (const auto& [key, adjustment] : kerning) {
        writer.writeInt32(key);
        writeShorts(writer, {adjustment});
    }
    return writer.take();
}
