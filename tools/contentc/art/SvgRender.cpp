#include "contentc/art/Svg.h"

#include <librsvg/rsvg.h>

#include <algorithm>

namespace contentc {
namespace {

template <class T, class Free>
auto owned(T* object, Free* release)
{
    return std::unique_ptr<T, Free*>(object, release);
}

[[noreturn]] void failWith(GError* error)
{
    const std::string message = error ? error->message : "cannot be drawn";
    if (error)
        g_error_free(error);
    throw std::runtime_error(fmt::format("bad SVG: {}", message));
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
        failWith(error);

    // Cairo's pixels are laid out like ours, but premultiplied.
    Bitmap image(size);
    const auto surface =
        owned(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                                  CAIRO_FORMAT_ARGB32, size.width, size.height, size.width * 4),
              cairo_surface_destroy);
    const auto context = owned(cairo_create(surface.get()), cairo_destroy);
    const RsvgRectangle viewport{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error))
        failWith(error);
    cairo_surface_flush(surface.get());
    std::ranges::transform(image.pixels, image.pixels.begin(), straightAlpha);
    return image;
}

} // namespace contentc
