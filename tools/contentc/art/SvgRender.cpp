#include "contentc/art/Svg.h"
#include "framework/core/FString.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <regex>

namespace contentc {
namespace {

template <class T, class Free>
auto owned(T* object, Free* release)
{
    return std::unique_ptr<T, Free*>(object, release);
}

/// The reader tells a fault in the markup by a line and column of the whole document, which no source has: the markup
/// round it tells where it is.
std::string placeOf(const std::string& message, std::string_view document)
{
    static const std::regex place(R"(on line (\d+) column (\d+))");
    std::smatch found;
    if (!std::regex_search(message, found, place))
        return "";
    std::size_t start = 0;
    for (int line = std::stoi(found[1]); line > 1; --line) {
        start = document.find('\n', start);
        if (start == std::string_view::npos)
            return "";
        ++start;
    }
    constexpr std::size_t k_before = 50;
    constexpr std::size_t k_after = 20;
    const std::size_t column = std::min<std::size_t>(document.size(), start + std::stoul(found[2]));
    const std::size_t from = std::max(start, column > k_before ? column - k_before : 0);
    return fmt::format(", near \"{}\"", document.substr(from, column + k_after - from));
}

[[noreturn]] void failWith(GError* error, std::string_view document)
{
    const std::string message(FString::trim(error ? error->message : "cannot be drawn"));
    if (error)
        g_error_free(error);
    throw std::runtime_error(fmt::format("bad SVG: {}{}", message, placeOf(message, document)));
}

FColor straightAlpha(FColor pixel)
{
    if (pixel.a == 0 || pixel.a == 255)
        return pixel;
    const auto divide = [&](int channel) { return std::min(255, (channel * 255 + pixel.a / 2) / pixel.a); };
    return FColor::rgba(divide(pixel.r), divide(pixel.g), divide(pixel.b), pixel.a);
}

} // namespace

Bitmap renderSvg(const std::string& document, FSize size)
{
    GError* error = nullptr;
    const auto handle =
        owned(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error),
              g_object_unref);
    if (!handle)
        failWith(error, document);

    // Cairo's pixels are laid out like ours, but premultiplied.
    Bitmap image(size);
    const auto surface =
        owned(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                                  CAIRO_FORMAT_ARGB32, size.width, size.height, size.width * 4),
              cairo_surface_destroy);
    const auto context = owned(cairo_create(surface.get()), cairo_destroy);
    const RsvgRectangle viewport{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error))
        failWith(error, document);
    cairo_surface_flush(surface.get());
    std::ranges::transform(image.pixels, image.pixels.begin(), straightAlpha);
    return image;
}

} // namespace contentc
