#include "framework/scene/FMesh.h"

#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSoftwareSkin.h"
#include "framework/scene/FVertexColorAnimation.h"

namespace {

/// Where a vertex that no colour reaches is drawn as it would be without colours.
constexpr std::uint32_t k_white = 0xFFFFFFFF;

/// Each map entry picks from the pool; the reader has made sure that every one is inside it.
template <class Value>
std::vector<Value> pick(std::span<const Value> pool, std::span<const std::uint16_t> map)
{
    std::vector<Value> stream;
    stream.reserve(map.size());
    for (const std::uint16_t index : map)
        stream.push_back(index < pool.size() ? pool[index] : Value{});
    return stream;
}

} // namespace

FMesh::Layout FMesh::layoutFor(const TextureSwitches& switches)
{
    // Indexed by base, second base and opacity, one bit each.
    static constexpr std::array<Layout, 8> k_mixed{{{0, 0}, {4, 1}, {5, 1}, {7, 2}, {6, 1}, {8, 2}, {9, 2}, {10, 3}}};
    static constexpr std::array<Layout, 4> k_plain{{{0, 0}, {1, 1}, {2, 1}, {3, 2}}};
    Layout layout = switches.mixed ? k_mixed[switches.base | switches.secondBase << 1 | switches.opacity << 2]
                                   : k_plain[switches.base | switches.opacity << 1];
    if (switches.warp)
        ++layout.coordinateStreams;
    return layout;
}

void FMesh::load(SceneModelFile::Mesh block, const FSoftwareSkin& skin)
{
    m_block = std::move(block);
    m_positions = pick(skin.positions(), pointMap());
    m_normals = pick(skin.normals(), pointMap());
    m_coordinates = pick(skin.coordinates(), coordinateMap());
    if (!m_coordinates.empty())
        m_coordinates.resize(vertexCount());
    m_colors.clear();
    if (!m_block.colorMap.empty()) {
        m_colors.assign(vertexCount(), k_white);
        restoreColours(skin);
    }
    ++m_revision;
}

void FMesh::update(const FRenderContext3D& context)
{
    const FSoftwareSkin* skin = context.m_currentSkin;
    if (!skin || skin->deformations() == m_deformationsSeen)
        return;
    m_deformationsSeen = skin->deformations();
    const std::span<const FVector3> positions = skin->deformedPositions();
    const std::span<const FVector3> normals = skin->deformedNormals();
    for (std::size_t vertex = 0; vertex < vertexCount(); ++vertex) {
        const std::uint16_t point = m_block.pointMap[vertex];
        if (point < positions.size())
            m_positions[vertex] = positions[point];
        if (point < normals.size())
            m_normals[vertex] = normals[point];
    }
    ++m_revision;
}

std::size_t FMesh::triangleCount() const
{
    return isStrip() ? m_block.indices.size() - 2 : m_block.triangleCount;
}

std::vector<std::uint16_t> FMesh::triangleList() const
{
    const std::vector<std::uint16_t>& indices = m_block.indices;
    if (!isStrip())
        return {indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(3 * triangleCount())};
    std::vector<std::uint16_t> list;
    list.reserve(3 * triangleCount());
    for (std::size_t i = 0; i < triangleCount(); ++i) {
        const bool turned = i % 2 != 0;
        list.insert(list.end(), {indices[i + (turned ? 1 : 0)], indices[i + (turned ? 0 : 1)], indices[i + 2]});
    }
    return list;
}

void FMesh::applyColourRuns(std::size_t index, const FVertexColorAnimation& animation)
{
    animation.paintSlots(index, m_colors, FVertexColorAnimation::Paint::k_replace);
}

void FMesh::applyColourGroups(std::size_t index, const FVertexColorAnimation& animation)
{
    animation.paintKeyed(index, m_colors, FVertexColorAnimation::Paint::k_replace);
}

void FMesh::applyColourRuns(std::size_t index, const FVertexColorAnimation& animation,
                            std::span<std::uint32_t> target) const
{
    if (hasColors())
        animation.paintSlots(index, target, FVertexColorAnimation::Paint::k_add);
}

void FMesh::applyColourGroups(std::size_t index, const FVertexColorAnimation& animation,
                              std::span<std::uint32_t> target) const
{
    if (hasColors())
        animation.paintKeyed(index, target, FVertexColorAnimation::Paint::k_add);
}

bool FMesh::lockColours()
{
    // The stream lies here, in the mesh; the device takes it again when the revision moves.
    return hasColors();
}

void FMesh::unlockColours()
{
    if (hasColors())
        ++m_revision;
}

void FMesh::restoreColours(const FSoftwareSkin& skin)
{
    copyColours(baseColours(skin));
}

std::vector<std::uint32_t> FMesh::baseColours(const FSoftwareSkin& skin) const
{
    std::vector<std::uint32_t> colors = pick(skin.colors(), colorMap());
    if (hasColors())
        colors.resize(vertexCount(), k_white);
    return colors;
}

void FMesh::copyColours(std::span<const std::uint32_t> colors)
{
    std::copy_n(colors.begin(), std::min(colors.size(), m_colors.size()), m_colors.begin());
    ++m_revision;
}
