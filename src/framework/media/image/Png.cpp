#include "framework/media/image/Png.h"

#include <png.h>

#include <cstring>

namespace {

// libpng must not be returned to after an error. The failure passes through it, and the structs below clean up.
[[noreturn]] void onError(png_structp, const char* message)
{
    FDebug::corruptedFile().raise("user_error_fn ({})", message);
}

void onWarning(png_structp, const char*) {}

void readData(png_structp png, png_bytep target, std::size_t count)
{
    auto& reader = *static_cast<BigEndianReader*>(png_get_io_ptr(png));
    if (reader.remaining() < count)
        FDebug::corruptedFile().raise("sizeRead ({}) == sizeToRead ({})", reader.remaining(), count);
    std::ranges::copy(reader.readBytes(count), target);
}

void writeData(png_structp png, png_bytep bytes, std::size_t count)
{
    auto& file = *static_cast<Bytes*>(png_get_io_ptr(png));
    file.insert(file.end(), bytes, bytes + count);
}

struct PngInput {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png_create_info_struct(png);
    ~PngInput() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct PngOutput {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png_create_info_struct(png);
    ~PngOutput() { png_destroy_write_struct(&png, &info); }
};

void askForBgra(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

void turnGrayIntoAlpha(Bytes& pixels)
{
    for (std::size_t i = 0; i < pixels.size(); i += sizeof(FColor)) {
        const FColor color = k_white.withAlpha(pixels[i]);
        std::memcpy(&pixels[i], &color, sizeof color);
    }
}

} // namespace

PixelRecord decodePng(BigEndianReader& reader, PngGray gray, std::span<const PaletteEntry> palette)
{
    PngInput input;
    const auto& [png, info] = input;
    FDebug::check(png != nullptr, "png_create_read_struct_2 (NULL)");
    FDebug::check(info != nullptr, "png_create_info_struct (NULL)");

    png_set_read_fn(png, &reader, readData);
    png_read_info(png, info);
    const bool isMask = gray == PngGray::k_asAlpha && png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY;
    PixelRecord image = PixelRecord::allocate(
        {static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info))});

    if (!palette.empty() && png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_bit_depth(png, info) == 8) {
        // All 256, so that no index reaches past them.
        std::array<png_color, 256> colors{};
        for (std::size_t i = 0; i < std::min(palette.size(), colors.size()); ++i)
            colors[i] = {palette[i][0], palette[i][1], palette[i][2]};
        png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
        png_set_tRNS(png, info, nullptr, 0, nullptr);
    }
    askForBgra(png, info);
    std::vector<png_bytep> rows;
    for (int y = image.size.height - 1; y >= 0; --y)
        rows.push_back(image.row(y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);

    if (isMask)
        turnGrayIntoAlpha(image.pixels);
    return image;
}

Bytes encodeIndexedPng(FSize size, ByteView indices, std::span<const PaletteEntry> palette)
{
    checkImageSize(size);
    FDebug::check(indices.size() == static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) &&
                      !palette.empty() && palette.size() <= 256,
                  "an index for each pixel, and a palette of 1 to 256 colours");
    PngOutput output;
    const auto& [png, info] = output;
    FDebug::check(png && info, "png_create_write_struct (NULL)");
    Bytes file;
    png_set_write_fn(png, &file, writeData, [](png_structp) {});
    png_set_IHDR(png, info, size.width, size.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    for (const PaletteEntry& entry : palette)
        colors.push_back({entry[0], entry[1], entry[2]});
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    png_write_info(png, info);
    for (int y = 0; y < size.height; ++y)
        png_write_row(png, indices.subspan(static_cast<std::size_t>(y * size.width)).data());
    png_write_end(png, nullptr);
    return file;
}

Bytes encodePng(const Bitmap& image, PngChannels channels)
{
    checkImageSize(image.size);
    PngOutput output;
    const auto& [png, info] = output;
    FDebug::check(png && info, "png_create_write_struct (NULL)");

    Bytes file;
    const bool isGray = channels == PngChannels::k_alphaAsGray;
    png_set_write_fn(png, &file, writeData, [](png_structp) {});
    png_set_IHDR(png, info, image.size.width, image.size.height, 8, isGray ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_set_bgr(png);

    Bytes alphas(image.size.width);
    for (int y = 0; y < image.size.height; ++y) {
        const std::span row(&image.at(0, y), alphas.size());
        if (isGray)
            std::ranges::transform(row, alphas.begin(), &FColor::a);
        png_write_row(png, isGray ? alphas.data() : reinterpret_cast<png_const_bytep>(row.data()));
    }
    png_write_end(png, nullptr);
    return file;
}
