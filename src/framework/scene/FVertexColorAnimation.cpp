#include "framework/scene/FVertexColorAnimation.h"

#include "framework/scene/FPlayController.h"

#include <algorithm>

namespace {

using File = VertexColorAnimationFile;

constexpr std::uint32_t component(std::uint32_t color, int shift)
{
    return color >> shift & 0xFF;
}

constexpr std::uint32_t colorOf(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red << 16 | green << 8 | blue;
}

constexpr std::uint32_t colorOf(const File::Rgb& rgb)
{
    return colorOf(rgb[0], rgb[1], rgb[2]);
}

/// Each channel of the colour made from those of `a` and `b`.
template <class Mix>
std::uint32_t mixColors(std::uint32_t a, std::uint32_t b, Mix mix)
{
    return colorOf(mix(component(a, 16), component(b, 16)), mix(component(a, 8), component(b, 8)),
                   mix(component(a, 0), component(b, 0)));
}

/// From a to b by `fraction`, short of b rather than past it.
std::uint32_t blendColors(std::uint32_t a, std::uint32_t b, float fraction)
{
    return mixColors(
        a, b, [fraction](float from, float to) { return static_cast<std::uint32_t>(from + fraction * (to - from)); });
}

} // namespace

/// Slots are numbered on from one run to the next: each starts where the previous ended, and skips some first.
std::vector<FVertexColorAnimation::Stroke> FVertexColorAnimation::slotStrokesOf(const File::Mesh& mesh)
{
    std::vector<Stroke> strokes;
    std::uint32_t next = 0;
    for (const File::SlotRun& run : mesh.runs) {
        next += run.skipped;
        for (const std::vector<std::uint32_t>& vertices : run.slots)
            strokes.push_back({next++, vertices});
    }
    return strokes;
}

void FVertexColorAnimation::load(std::string_view path)
{
    take(readFileAs<File>(path).value_or(File()));
}

void FVertexColorAnimation::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    if (const std::optional<ByteView> entry = container.entry(id))
        take(parseAs<File>(after(*entry, 4)).value_or(File()));
}

void FVertexColorAnimation::take(File file)
{
    m_file = std::move(file);
    for (const File::Mesh& mesh : m_file.meshes) {
        m_slotStrokes.push_back(slotStrokesOf(mesh));
        std::vector<Stroke>& keyed = m_keyedStrokes.emplace_back();
        for (std::size_t vertex = 0; vertex < mesh.keyedVertices.size(); ++vertex)
            keyed.push_back({static_cast<std::uint32_t>(vertex), mesh.keyedVertices[vertex]});
    }
    m_previousWeights.assign(m_file.channels.size(), -1.0f);
    m_weights.assign(m_file.channels.size(), 0.0f);
}

bool FVertexColorAnimation::evaluateChannels(std::span<const std::uint32_t> sourceColors,
                                             const FPlayController& controller, bool force)
{
    if (m_file.slotSources.empty())
        return false;
    m_slotColors.resize(m_file.slotSources.size());

    const float frame = controller.currentFrame();
    bool moved = false;
    for (std::size_t i = 0; i < m_file.channels.size(); ++i) {
        if (const std::optional<FColorChannel::Weight> weight = m_file.channels[i].sample(frame))
            m_weights[i] = weight->value;
        moved |= m_weights[i] != m_previousWeights[i];
        m_previousWeights[i] = m_weights[i];
    }
    if (!moved && !m_changed && !force)
        return true;

    m_changed = false;
    for (std::size_t slot = 0; slot < m_slotColors.size(); ++slot) {
        const std::uint32_t source = m_file.slotSources[slot];
        m_slotColors[slot] = source < sourceColors.size() ? sourceColors[source] : 0;
    }
    for (std::size_t i = 0; i < m_file.channels.size(); ++i)
        applyChannel(m_file.channels[i], m_weights[i]);
    return true;
}

void FVertexColorAnimation::applyChannel(const FColorChannel& channel, float weight)
{
    if (weight <= 0)
        return;
    for (const FColorChannel::ColorKey& key : channel.colorKeys) {
        if (key.slot >= m_slotColors.size())
            continue;
        std::uint32_t& color = m_slotColors[key.slot];
        // Nearly full is full, so that a weight that never quite reaches 1 still shows the colour as it is.
        color = weight >= 0.999f ? colorOf(key.color) : blendColors(color, colorOf(key.color), weight);
    }
}

bool FVertexColorAnimation::evaluateKeyedColors(const FPlayController& controller)
{
    const std::optional<FKeyPosition> at = FKeyTimes{m_file.keyFrames}.seek(controller.currentFrame());
    if (!at)
        return true;
    m_keyedColors.resize(m_file.keyedColors.size());
    for (std::size_t vertex = 0; vertex < m_keyedColors.size(); ++vertex) {
        const std::vector<File::Rgb>& keys = m_file.keyedColors[vertex];
        m_keyedColors[vertex] = blendColors(colorOf(keys[at->current]), colorOf(keys[at->next]), at->fraction);
    }
    return true;
}

void FVertexColorAnimation::setBrightness(float brightness)
{
    if (brightness == 1)
        return;
    // Nothing darker than black, not even from a fade that is not a number.
    const float factor = brightness > 0 ? brightness : 0;
    const auto scale = [factor](std::uint32_t& color) {
        color = mixColors(color, 0, [factor](std::uint32_t value, std::uint32_t) {
            return static_cast<std::uint32_t>(std::min(255.0f, factor * static_cast<float>(value)));
        });
    };
    std::ranges::for_each(m_slotColors, scale);
    std::ranges::for_each(m_keyedColors, scale);
    m_changed = true;
}

void FVertexColorAnimation::paintSlots(std::size_t mesh, std::span<std::uint32_t> colors, Paint paint) const
{
    if (mesh < m_slotStrokes.size())
        paintStrokes(m_slotStrokes[mesh], m_slotColors, colors, paint);
}

void FVertexColorAnimation::paintKeyed(std::size_t mesh, std::span<std::uint32_t> colors, Paint paint) const
{
    if (mesh < m_keyedStrokes.size())
        paintStrokes(m_keyedStrokes[mesh], m_keyedColors, colors, paint);
}

void FVertexColorAnimation::paintStrokes(const std::vector<Stroke>& strokes, std::span<const std::uint32_t> palette,
                                         std::span<std::uint32_t> colors, Paint paint)
{
    for (const Stroke& stroke : strokes) {
        if (stroke.color >= palette.size())
            continue;
        const std::uint32_t color = palette[stroke.color];
        for (const std::uint32_t vertex : stroke.vertices)
            if (vertex < colors.size())
                colors[vertex] = paint == Paint::k_add ? addColors(colors[vertex], color) : color;
    }
}

std::uint32_t FVertexColorAnimation::addColors(std::uint32_t a, std::uint32_t b)
{
    return mixColors(a, b, [](std::uint32_t x, std::uint32_t y) { return std::min<std::uint32_t>(x + y, 255); });
}
