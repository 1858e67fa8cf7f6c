#include "framework/media/text/FFontModule.h"

#include "framework/media/image/ImageReaders.h"
#include "framework/media/image/Png.h"

namespace {

FRect readBox(BigEndianReader& reader)
{
    constexpr int border = FFontModule::k_border;
    return {reader.readShort() - border, reader.readShort() - border, reader.readShort() + border,
            reader.readShort() + border};
}

FGlyph readGlyph(BigEndianReader& reader)
{
    const FRect box = readBox(reader);
    const int advance = reader.readShort();
    const FPoint corner{reader.readShort(), reader.readShort()};
    return {box, FRect::at(corner, box.size()), advance};
}

FFontMetrics readMetrics(BigEndianReader& reader)
{
    FFontMetrics metrics;
    reader.skip(FFontModule::k_unusedBytes);
    metrics.scale = reader.readChar(); // NOLINT(bugprone-signed-char-misuse): a signed byte
    reader.readShort();                // Unused.

    std::vector<wchar_t> codes(reader.readUShort());
    for (wchar_t& code : codes)
        code = reader.readUShort();
    metrics.lineBox = readBox(reader);
    metrics.alignBox = readBox(reader);
    for (const wchar_t code : codes)
        metrics.glyphs[code] = readGlyph(reader);

    for (int pairs = reader.readUShort(); pairs > 0; --pairs) {
        const std::uint32_t key = reader.readUInt();
        metrics.kerning[key] = reader.readShort();
    }
    return metrics;
}

} // namespace

void FFontModule::AtlasLoader::decode(FAsset& asset)
{
    auto& atlas = dynamic_cast<FPixmap&>(asset);
    const Bytes file = atlas.data()->readAll();
    BigEndianReader reader(file);
    atlas.setPixels(decodePng(reader));
}

void FFontModule::decodeAsset(FFont& font)
{
    const Bytes file = font.data()->readAll();
    BigEndianReader reader(file);
    skipPng(reader);
    FFontMetrics metrics = readMetrics(reader);

    auto atlas = makeHandle<FPixmap>();
    atlas->setLoader(&m_atlasLoader);
    FFileHandle atlasFile = font.file();
    atlas->setFile(atlasFile ? std::move(atlasFile) : makeMemoryFile(font.name(), file));
    font.setGlyphs(atlas, std::move(metrics));
    if (!FFont::AtlasGathering::take(atlas))
        atlas->ensureLoaded();
}
