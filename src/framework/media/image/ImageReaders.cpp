#include "framework/media/image/ImageReaders.h"

#include "framework/media/image/Png.h"
#include "framework/media/jpeg/FJpegDecompress.h"

namespace {

PixelRecord withTrimRecord(PixelRecord image, BigEndianReader& reader)
{
    if (reader.remaining() >= k_trimRecordSize)
        image.place({.offset = {reader.readInt(), reader.readInt()}, .fullSize = {reader.readInt(), reader.readInt()}});
    return image;
}

} // namespace

// Only a PNG's pivot is the middle of the whole picture; the others keep the middle of what is stored.
PixelRecord readPng(BigEndianReader& reader)
{
    PixelRecord image = withTrimRecord(decodePng(reader), reader);
    image.centerPivot();
    return image;
}

FSize skipPng(BigEndianReader& reader)
{
    constexpr std::string_view k_signature = "\x89PNG\r\n\x1A\n";
    constexpr std::size_t k_checksumSize = 4;
    FDebug::checkFile(asText(reader.readBytes(k_signature.size())) == k_signature, "PNG signature");

    FSize size;
    for (bool first = true;; first = false) {
        const std::size_t length = reader.readUInt();
        const std::string_view type = asText(reader.readBytes(4));
        FDebug::checkFile(first == (type == "IHDR"), "The header is the PNG's first chunk");
        if (first) {
            FDebug::checkFile(length >= 8, "PNG header length");
            size = {reader.readInt(), reader.readInt()};
            checkImageSize(size);
            reader.skip(length - 8);
        } else {
            reader.skip(length);
        }
        reader.skip(k_checksumSize);
        if (type == "IEND")
            return size;
    }
}

FSize readPngSize(BigEndianReader& reader)
{
    PixelRecord shape{.size = skipPng(reader)};
    shape.stored = {0, 0, shape.size.width, shape.size.height};
    return withTrimRecord(std::move(shape), reader).size;
}

PixelRecord readJpeg(BigEndianReader& reader)
{
    return withTrimRecord(FJpegDecompress(reader).decode(), reader);
}

PixelRecord readJpeg32(BigEndianReader& reader)
{
    const std::size_t length = std::min(k_jpeg32Signature.size(), reader.remaining());
    FDebug::checkFile(asText(reader.readBytes(length)) == k_jpeg32Signature, "Signature");
    PixelRecord image = FJpegDecompress(reader).decode();
    image.copyAlpha(decodePng(reader));
    return withTrimRecord(std::move(image), reader);
}
