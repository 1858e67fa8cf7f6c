#include "framework/media/image/ImageWriters.h"

#include "framework/files/ByteWriter.h"
#include "framework/media/image/ImageReaders.h"
#include "framework/media/image/Png.h"

namespace {

Bytes join(std::initializer_list<ByteView> pieces, const std::optional<TrimRecord>& trim)
{
    BigEndianWriter writer;
    for (const ByteView piece : pieces)
        writer.writeBytes(piece);
    if (trim) {
        for (const int value : {trim->offset.x, trim->offset.y, trim->fullSize.width, trim->fullSize.height})
            writer.writeInt32(value);
    }
    return writer.take();
}

} // namespace

Bytes writePng(const Bitmap& image, const std::optional<TrimRecord>& trim)
{
    return join({encodePng(image, PngChannels::k_colorAndAlpha)}, trim);
}

Bytes writeTrimmedPng(const Bitmap& image)
{
    const FRect area = image.visibleArea(1);
    return writePng(image.cropped(area), TrimRecord{area.topLeft(), image.size});
}

Bytes writeAlphaPng(const Bitmap& image, const std::optional<TrimRecord>& trim)
{
    return join({encodePng(image, PngChannels::k_alphaAsGray)}, trim);
}

Bytes writeJpeg(ByteView jpeg, const std::optional<TrimRecord>& trim)
{
    return join({jpeg}, trim);
}

Bytes writeJpeg32(ByteView jpeg, const Bitmap& image, const std::optional<TrimRecord>& trim)
{
    return join({asBytes(k_jpeg32Signature), jpeg, writeAlphaPng(image)}, trim);
}
