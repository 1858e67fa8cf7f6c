#include "framework/graphics/FRenderer.h"

#include "framework/core/FMath.h"
#include "framework/graphics/FMaterial.h"
#include "framework/media/FFont.h"
#include "framework/media/FPixmap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool flipsX(Flip flip)
{
    return flip == Flip::k_horizontal || flip == Flip::k_both;
}

bool flipsY(Flip flip)
{
    return flip == Flip::k_vertical || flip == Flip::k_both;
}

FPointF scaled(FPointF point, FPointF scale)
{
    return {point.x * scale.x, point.y * scale.y};
}

FPointF extent(const FRect& rect)
{
    return toFloat({rect.width(), rect.height()});
}

/// The stored part at the picture's scale, from its top-left corner. Each edge is truncated as it lies counted from the
/// bottom row, where the texture begins, and the scaled picture's height is truncated too, so that a part of it cut at
/// a scale takes the texture's rows from below.
FRect scaledStoredArea(const PixelRecord& pixels)
{
    const auto apply = [scale = pixels.scale](int value) {
        return static_cast<int>(static_cast<float>(value) * scale);
    };
    const int height = apply(pixels.size.height);
    return {apply(pixels.stored.x0), height - apply(pixels.stored.y1), apply(pixels.stored.x1),
            height - apply(pixels.stored.y0)};
}

/// Takes (s, t), which run from 0 to 1 across and down a part of a picture, to where that part lies in its texture.
FMatrix3 toTexture(const FTextureRect& area)
{
    return {{area.u1 - area.u0, 0}, {0, area.vBottom - area.vTop}, {area.u0, area.vTop}};
}

} // namespace

FTextureRect computeTextureUV(const PixelRecord& pixels, const FRect& part, Flip flip)
{
    const FRect stored = scaledStoredArea(pixels);
    const FRect area = part.intersected(stored);
    const FPointF perPixel{1 / extent(pixels.storedArea()).x, -1 / extent(pixels.storedArea()).y};
    FPointF from = scaled(toFloat(area.topLeft() - FPoint{stored.left, stored.bottom}), perPixel);
    FPointF to = from + scaled(extent(area), perPixel);
    if (flipsX(flip))
        std::swap(from.x, to.x);
    if (flipsY(flip))
        std::swap(from.y, to.y);
    return {from.x, from.y, to.x, to.y};
}

void FRenderer::beginFrame(FSize virtualSize)
{
    m_virtualSize = virtualSize;
    m_states.clear();
    m_depth = 1;
    ++m_drawCount;
    end3D();
    resetDeviceState();
    if (m_device)
        m_device->beginFrame();
    constexpr std::uint64_t k_framesBetweenReleases = 60;
    if (++m_frames % k_framesBetweenReleases == 0)
        releaseUndrawnTextures();
}

void FRenderer::releaseUndrawnTextures()
{
    // A picture that the screen has hidden, often for good, need not keep its texture for as long as the screen is up;
    // should it be drawn again, its pixels give the same texture. Half a minute at 60 frames a second: the pictures
    // that open a round are then gone before its middle, where its frames hold the most. A kept texture stays, and goes
    // at the next look once nothing keeps it.
    constexpr std::uint64_t k_framesUndrawn = 1800;
    std::erase_if(m_drawn, [this](const auto& entry) {
        const Drawn& drawn = entry.second;
        if (m_frames - drawn.frame < k_framesUndrawn)
            return false;
        const FHandle<FMaterial> material = drawn.material.lock();
        if (material && material->isTextureKept())
            return false;
        if (material)
            material->releaseTexture();
        return true;
    });
}

bool FRenderer::pushState(const FContainerTransform& container)
{
    m_states.push(container, m_virtualSize);
    return m_states.top()->clipKind != FDrawState::k_nothingVisible;
}

void FRenderer::setBlendMode(BlendMode mode)
{
    if (mode == BlendMode::k_alpha || mode == BlendMode::k_additive)
        m_blendMode = mode;
}

void FRenderer::fillRect(FColor color, const FRect& rect)
{
    drawPolygon(m_states.buildClippedQuad(toFloat(rect.topLeft()), extent(rect)).outline, color);
}

void FRenderer::drawRectEdges(FColor color, const FRect& rect)
{
    // On the pixels named, whatever the offset of the rest.
    const FPointF offset = std::exchange(m_pixelOffset, {});
    drawPolygon(FClipPolygon(FRect{rect.left, rect.top, rect.right, rect.top + 1}), color);
    drawPolygon(FClipPolygon(FRect{rect.right, rect.top, rect.right + 1, rect.bottom + 1}), color);
    drawPolygon(FClipPolygon(FRect{rect.left, rect.bottom, rect.right, rect.bottom + 1}), color);
    m_pixelOffset = offset;
}

void FRenderer::drawLine(FColor color, FPoint from, FPoint to)
{
    if (from == to) {
        fillRect(color, FRect::at(from, {1, 1}));
        return;
    }
    // A band one pixel tall over each column that the line crosses, or one wide over each row of a steep line, from
    // half a step before the centre of the first pixel to half a step past that of the last: one pixel in each.
    const FPoint way = to - from;
    const bool shallow = std::abs(way.x) >= std::abs(way.y);
    const FPointF step = toFloat(way) * (1.0f / static_cast<float>(std::max(std::abs(way.x), std::abs(way.y))));
    const FPointF along = toFloat(way) + step;
    const FPointF across = shallow ? FPointF{0, 1} : FPointF{1, 0};
    const FPointF start = toFloat(from) + FPointF{0.5f, 0.5f} - step * 0.5f - across * 0.5f;
    drawPolygon(m_states.buildClippedQuad({}, {1, 1}, FMatrix3{along, across, start}).outline, color);
}

void FRenderer::drawImage(const FHandle<FPixmap>& image, const FRect& source, FPoint position, const FImageStyle& style)
{
    if (!image || noteUnloaded(image))
        return;
    FPixmap& root = image->rootPixmap();
    const std::lock_guard lock(root.mutex());
    const PixelRecord& pixels = root.rootPixelRecord();

    // A trimmed image stores less than it is asked for. What it does store moves when the image is flipped.
    const FRect part = source.intersected(pixels.storedArea());
    const FPoint offset{flipsX(style.flip) ? source.left + source.right - part.right : part.left,
                        flipsY(style.flip) ? source.top + source.bottom - part.bottom : part.top};
    const FPointF corner = toFloat(position) + scaled(toFloat(offset), style.scale);
    const FPointF origin = toFloat({roundToInt(corner.x), roundToInt(corner.y)});
    const FPointF pivot = toFloat(position) + scaled(pixels.pivot, style.scale);

    const platform::Texture* texture = part.isEmpty() ? nullptr : textureOf(root);
    if (!texture || style.color.a == 0)
        return;
    const FClippedQuad quad =
        m_states.buildClippedQuad(origin, scaled(extent(part), style.scale), FMatrix3::rotation(style.angle, pivot));
    if (!quad.outline.isEmpty())
        drawPolygon(quad.outline, style.color, texture,
                    quad.toParameters * toTexture(computeTextureUV(pixels, part, style.flip)));
}

void FRenderer::drawImageAt(const FHandle<FPixmap>& image, FPoint position, const FImageStyle& style)
{
    if (image && !noteUnloaded(image))
        drawImage(image, FRect::at({}, image->getSize()), position, style);
}

void FRenderer::drawImageIn(const FHandle<FPixmap>& image, const FRect& target, FColor color, Flip flip, float angle)
{
    if (!image || noteUnloaded(image))
        return;
    const FRect whole = FRect::at({}, image->getSize());
    if (whole.isEmpty())
        return;
    const FPointF scale{extent(target).x / extent(whole).x, extent(target).y / extent(whole).y};
    drawImage(image, whole, target.topLeft(), {color, scale, angle, flip});
}

void FRenderer::drawText(FFont& font, const FTextLayout& layout, FPointF origin, std::size_t maxCharacters)
{
    if (m_unloaded)
        return;
    const FHandle<FPixmap> atlas = font.atlas();
    const platform::Texture* texture = nullptr;
    if (atlas) {
        FPixmap& root = atlas->rootPixmap();
        const std::lock_guard lock(root.mutex());
        texture = textureOf(root);
    }
    if (!texture)
        return;
    const PixelRecord& pixels = atlas->pixelLayout();
    const auto addGlyph = [&](const FGlyphQuad& glyph) {
        // A glyph stands on whole pixels: in a scaled font its box may begin between two, and would come out blurred.
        const FPointF corner = toFloat({static_cast<int>(glyph.position.x), static_cast<int>(glyph.position.y)});
        const FClippedQuad quad = m_states.buildClippedQuad(corner, extent(glyph.source) * glyph.scale);
        if (!quad.outline.isEmpty())
            drawPolygon(quad.outline, glyph.color, texture,
                        quad.toParameters * toTexture(computeTextureUV(pixels, glyph.source, Flip::k_none)));
    };
    font.drawText(origin, layout, addGlyph, static_cast<int>(std::min<std::size_t>(maxCharacters, FFont::k_wholeText)));
}

bool FRenderer::noteUnloaded(const FHandle<FPixmap>& image)
{
    if (!m_unloaded)
        return false;
    if (!image->isReady() && std::ranges::find(*m_unloaded, image) == m_unloaded->end())
        m_unloaded->push_back(image);
    return true;
}

const platform::Texture* FRenderer::textureOf(FPixmap& root)
{
    if (!m_device)
        return nullptr;
    // Most draws find the material made and listed: they copy no handle and walk the pixmap's chain no further.
    const FHandle<FMaterial>& material = root.material();
    if (!material)
        FMaterial::of(root); // Which sets the handle that `material` refers to.
    if (!material)
        return nullptr;
    Drawn& drawn = m_drawn[material.get()];
    drawn.frame = m_frames;
    // A new entry, or one left by a material that died where this one now lives.
    if (drawn.material.expired())
        drawn.material = material;
    return material->texture(*m_device, root);
}

void FRenderer::drawPolygon(const FClipPolygon& outline, FColor color, const platform::Texture* texture,
                            const FMatrix3& toTexture)
{
    if (!m_device || outline.isEmpty() || color.a == 0)
        return;
    // A fan from the first corner, each corner placed once.
    const std::uint32_t argb = color.argb();
    const auto vertexAt = [&](FPointF point) {
        return platform::FlatVertex{point + m_pixelOffset, toTexture.transform(point), argb};
    };
    const std::span<const FPointF> points = outline.vertices();
    const platform::FlatVertex first = vertexAt(points[0]);
    platform::FlatVertex previous = vertexAt(points[1]);
    m_vertices.resize(3 * (points.size() - 2));
    auto vertex = m_vertices.begin();
    for (const FPointF point : points.subspan(2)) {
        const platform::FlatVertex next = vertexAt(point);
        *vertex++ = first;
        *vertex++ = previous;
        *vertex++ = next;
        previous = next;
    }
    m_device->drawTriangles(m_vertices, texture, m_blendMode);
    ++m_drawCount;
}

void FRenderer::begin3D(const FRect& viewport)
{
    if (!m_device || m_viewportBefore3D)
        return;
    ++m_drawCount;
    m_viewportBefore3D = m_device->viewport();
    m_device->setViewport(viewport);
}

void FRenderer::end3D()
{
    if (m_viewportBefore3D)
        m_device->setViewport(*m_viewportBefore3D);
    m_viewportBefore3D.reset();
}

void FRenderer::setTransform(FDeviceState3D::Transform which, const FMatrix4& matrix)
{
    if (m_deviceState3D)
        m_deviceState3D->transform(which) = matrix;
}

void FRenderer::drawSceneObject(FSceneObject& object)
{
    object.setFlags(FSceneObject::k_busy);
    ++m_drawCount;
    object.draw(*this);
}

void FRenderer::prepareSceneObject(FSceneObject& object)
{
    object.setFlags(FSceneObject::k_busy);
    object.prepare(*this);
}

void FRenderer::resetDeviceState()
{
    m_blendMode = BlendMode::k_alpha;
}
