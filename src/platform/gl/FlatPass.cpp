#include "platform/gl/FlatPass.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

namespace platform {
namespace {

constexpr int k_tileSize = FlatPass::k_tileSize;
/// Smaller quads cost less to draw than to cut up.
constexpr int k_fewestTilesToCut = 16;

FPointF cornerOf(FPoint tile)
{
    return toFloat(tile) * k_tileSize;
}

} // namespace

std::pair<FPointF, FPointF> extentOf(std::span<const FlatVertex> vertices)
{
    FPointF low = vertices.front().position, high = low;
    for (const FlatVertex& vertex : vertices) {
        low = {std::min(low.x, vertex.position.x), std::min(low.y, vertex.position.y)};
        high = {std::max(high.x, vertex.position.x), std::max(high.y, vertex.position.y)};
    }
    return {low, high};
}

/// An upright rectangle of one colour, with its texture upright too.
struct FlatPass::Quad {
    /// From the two triangles that fan out from its top left corner.
    static std::optional<Quad> from(std::span<const FlatVertex> vertices)
    {
        if (vertices.size() != 6)
            return {};
        const Quad quad{vertices[0], vertices[2]};
        const auto isSame = [](const FlatVertex& a, const FlatVertex& b) {
            return a.position == b.position && a.color == b.color &&
                   std::abs(a.uv.x - b.uv.x) + std::abs(a.uv.y - b.uv.y) < 1e-5f;
        };
        const FPointF size = quad.high.position - quad.low.position;
        if (size.x <= 0 || size.y <= 0 || !std::ranges::equal(vertices, quad.triangles(), isSame))
            return {};
        return quad;
    }

    /// The nearest point of the quad.
    FlatVertex at(FPointF point) const
    {
        point = {std::clamp(point.x, low.position.x, high.position.x),
                 std::clamp(point.y, low.position.y, high.position.y)};
        const FPointF size = high.position - low.position;
        return {point,
                {std::lerp(low.uv.x, high.uv.x, (point.x - low.position.x) / size.x),
                 std::lerp(low.uv.y, high.uv.y, (point.y - low.position.y) / size.y)},
                low.color};
    }

    Quad within(const FRect& tiles) const
    {
        return {at(cornerOf(tiles.topLeft())), at(cornerOf({tiles.right, tiles.bottom}))};
    }

    std::array<FlatVertex, 6> triangles() const
    {
        const FlatVertex topRight{{high.position.x, low.position.y}, {high.uv.x, low.uv.y}, low.color};
        const FlatVertex bottomLeft{{low.position.x, high.position.y}, {low.uv.x, high.uv.y}, low.color};
        return {low, topRight, high, low, high, bottomLeft};
    }

    bool isPixelExact(FSize texture) const
    {
        const auto fits = [](float from, float to, float fromUv, float toUv, int size) {
            const auto isNear = [](float a, float b) { return std::abs(a - b) < 0.01f; };
            const float texel = fromUv * static_cast<float>(size);
            return isNear(from, std::round(from)) && isNear(texel, std::round(texel)) &&
                   isNear(to - from, std::abs(toUv - fromUv) * static_cast<float>(size));
        };
        return fits(low.position.x, high.position.x, low.uv.x, high.uv.x, texture.width) &&
               fits(low.position.y, high.position.y, low.uv.y, high.uv.y, texture.height);
    }

    FlatVertex low;
    FlatVertex high;
};

std::vector<FlatPass::Trace> FlatPass::trace() const
{
    std::vector<Trace> traces;
    traces.reserve(m_vertices.size() / 3);
    auto vertex = m_vertices.begin();
    for (const auto& [state, vertexCount] : m_batches) {
        for (int i = 0; i < vertexCount; i += 3, vertex += 3) {
            // FNV-1a, a word at a time.
            std::uint64_t digest = 0xcbf29ce484222325;
            const auto mix = [&digest](std::uint64_t word) { digest = (digest ^ word) * 0x100000001b3; };
            const auto bitsOf = [](float value) { return std::bit_cast<std::uint32_t>(value); };
            for (const FlatVertex& corner : std::span(vertex, 3)) {
                mix(bitsOf(corner.position.x) | std::uint64_t{bitsOf(corner.position.y)} << 32);
                mix(bitsOf(corner.uv.x) | std::uint64_t{bitsOf(corner.uv.y)} << 32);
                mix(corner.color);
            }
            mix(state.texture | std::uint64_t{static_cast<std::uint8_t>(state.blend)} << 32 |
                std::uint64_t{state.opaque} << 40 | std::uint64_t{state.pixelExact} << 41);
            mix(state.serial);
            traces.push_back({digest, tilesUnder(std::span(vertex, 3))});
        }
    }
    return traces;
}

void FlatPass::add(std::span<const FlatVertex> vertices, const State& state, std::shared_ptr<const AlphaMap> alpha)
{
    m_pieces.push_back({m_added.size(), vertices.size(), state, std::move(alpha)});
    m_added.insert(m_added.end(), vertices.begin(), vertices.end());
}

void FlatPass::clear()
{
    m_pieces.clear();
    m_added.clear();
}

void FlatPass::build(FSize picture)
{
    m_tiles = {(picture.width + k_tileSize - 1) / k_tileSize, (picture.height + k_tileSize - 1) / k_tileSize};
    m_hiddenTiles.assign(m_tiles.width * m_tiles.height, false);
    m_vertices.clear();
    m_batches.clear();

    for (auto piece = m_pieces.rbegin(); piece != m_pieces.rend(); ++piece) {
        const auto vertices = std::span(m_added).subspan(piece->first, piece->count);
        const FRect tiles = tilesUnder(vertices);
        if (isHidden(tiles))
            continue;
        if (const auto quad =
                tiles.width() * tiles.height() >= k_fewestTilesToCut ? Quad::from(vertices) : std::nullopt)
            cutUp(*piece, *quad, tiles);
        else
            emit(vertices, piece->state);
    }
    std::ranges::reverse(m_vertices);
    std::ranges::reverse(m_batches);
    joinApart();
}

/// The order of two draws that share no pixel does not change the picture, so a batch that meets none of those drawn
/// since the last one of its state is drawn with that one. Each batch is boxed, a pixel to spare, since the driver
/// fills only pixels whose centres, or samples, lie in a triangle.
void FlatPass::joinApart()
{
    // Far enough back for a shower of pieces in a dozen pictures, near enough that looking costs little.
    constexpr std::size_t k_lookBack = 32;
    const auto boxOf = [](std::span<const FlatVertex> vertices) {
        const auto [low, high] = extentOf(vertices);
        return FRect{static_cast<int>(std::floor(low.x)) - 1, static_cast<int>(std::floor(low.y)) - 1,
                     static_cast<int>(std::ceil(high.x)) + 1, static_cast<int>(std::ceil(high.y)) + 1};
    };

    std::vector<Batch> joined;
    std::vector<FRect> boxes;
    std::vector<std::size_t> into(m_batches.size());
    std::size_t first = 0;
    for (std::size_t batch = 0; batch < m_batches.size(); ++batch) {
        const auto [state, vertexCount] = m_batches[batch];
        const FRect box = boxOf(std::span(m_vertices).subspan(first, vertexCount));
        first += vertexCount;
        std::size_t target = joined.size();
        for (std::size_t earlier = joined.size(); earlier-- > joined.size() - std::min(joined.size(), k_lookBack);) {
            if (joined[earlier].state == state) {
                target = earlier;
                break;
            }
            if (!boxes[earlier].intersected(box).isEmpty())
                break;
        }
        if (target == joined.size()) {
            joined.push_back({state, 0});
            boxes.push_back(box);
        } else {
            boxes[target] = boxes[target].united(box);
        }
        joined[target].vertexCount += vertexCount;
        into[batch] = target;
    }
    if (joined.size() == m_batches.size())
        return;

    std::vector<std::size_t> next(joined.size());
    for (std::size_t batch = 1; batch < joined.size(); ++batch)
        next[batch] = next[batch - 1] + joined[batch - 1].vertexCount;
    m_joinedVertices.resize(m_vertices.size());
    first = 0;
    for (std::size_t batch = 0; batch < m_batches.size(); ++batch) {
        const auto count = static_cast<std::size_t>(m_batches[batch].vertexCount);
        std::copy_n(m_vertices.begin() + first, count, m_joinedVertices.begin() + next[into[batch]]);
        next[into[batch]] += count;
        first += count;
    }
    std::swap(m_vertices, m_joinedVertices);
    m_batches = std::move(joined);
}

FRect FlatPass::tilesUnder(std::span<const FlatVertex> vertices) const
{
    if (vertices.empty())
        return {};
    // Held to the picture, so that what lies wholly outside it reaches no tile.
    auto [low, high] = extentOf(vertices);
    const FPointF far = cornerOf({m_tiles.width, m_tiles.height});
    low = {std::min(low.x, far.x), std::min(low.y, far.y)};
    high = {std::max(high.x, 0.f), std::max(high.y, 0.f)};
    const auto first = [](float edge) { return static_cast<int>(std::max(edge, 0.f)) / k_tileSize; };
    const auto end = [](float edge, int count) {
        return static_cast<int>(std::min(std::ceil(edge / k_tileSize), static_cast<float>(count)));
    };
    return {first(low.x), first(low.y), end(high.x, m_tiles.width), end(high.y, m_tiles.height)};
}

bool FlatPass::isHidden(const FRect& tiles) const
{
    for (int y = tiles.top; y < tiles.bottom; ++y)
        for (int x = tiles.left; x < tiles.right; ++x)
            if (!m_hiddenTiles[y * m_tiles.width + x])
                return false;
    return true;
}

/// Of `part`, what lies of the quad in the tile. Also notes whether the quad hides that tile from here on.
AlphaMap::Cover FlatPass::coverOfTile(const Piece& piece, const Quad& quad, const Quad& part, FPoint tile)
{
    std::uint8_t& hidden = m_hiddenTiles[tile.y * m_tiles.width + tile.x];
    if (hidden)
        return AlphaMap::k_clear;
    AlphaMap::Cover cover = piece.alpha           ? piece.alpha->between(part.low.uv, part.high.uv)
                            : piece.state.texture ? AlphaMap::k_mixed
                                                  : AlphaMap::k_opaque;
    if (cover == AlphaMap::k_opaque && (piece.state.blend != BlendMode::k_alpha || quad.low.color >> 24 != 0xFF))
        cover = AlphaMap::k_mixed;
    hidden = cover == AlphaMap::k_opaque && part.high.position - part.low.position == cornerOf({1, 1});
    return cover;
}

void FlatPass::cutUp(const Piece& piece, const Quad& quad, const FRect& tiles)
{
    // Runs of like tiles; one that lies right under its twin makes that taller.
    std::vector<std::pair<FRect, AlphaMap::Cover>> runs;
    std::vector<AlphaMap::Cover> row(tiles.width());
    // `Quad::at` places a point's two ways apart, so the tiles' edges are placed once a column and once a row, and
    // each tile's part is put together from them as `Quad::within` would have placed it.
    std::vector<FlatVertex> columns(tiles.width() + 1), rows(tiles.height() + 1);
    for (int x = 0; x <= tiles.width(); ++x)
        columns[x] = quad.at(cornerOf({tiles.left + x, tiles.top}));
    for (int y = 0; y <= tiles.height(); ++y)
        rows[y] = quad.at(cornerOf({tiles.left, tiles.top + y}));
    const auto edgesAt = [&](int x, int y) {
        return FlatVertex{{columns[x].position.x, rows[y].position.y}, {columns[x].uv.x, rows[y].uv.y}, quad.low.color};
    };
    for (int y = tiles.top; y < tiles.bottom; ++y) {
        const int down = y - tiles.top;
        for (int x = 0; x < tiles.width(); ++x)
            row[x] = coverOfTile(piece, quad, {edgesAt(x, down), edgesAt(x + 1, down + 1)}, {tiles.left + x, y});
        for (int x = 0, end = 0; x < tiles.width(); x = end) {
            while (end < tiles.width() && row[end] == row[x])
                ++end;
            const FRect area{tiles.left + x, y, tiles.left + end, y + 1};
            const auto above = std::ranges::find_if(runs, [&](const auto& run) {
                return run.first.bottom == y && run.first.left == area.left && run.first.right == area.right &&
                       run.second == row[x];
            });
            if (above != runs.end())
                above->first.bottom = area.bottom;
            else if (row[x] != AlphaMap::k_clear)
                runs.emplace_back(area, row[x]);
        }
    }

    State state = piece.state;
    state.pixelExact = piece.alpha && quad.isPixelExact(piece.alpha->size());
    for (const AlphaMap::Cover wanted : {AlphaMap::k_opaque, AlphaMap::k_mixed}) {
        state.opaque = wanted == AlphaMap::k_opaque;
        for (const auto& [area, cover] : runs)
            if (cover == wanted)
                emit(quad.within(area).triangles(), state);
    }
}

/// Everything is gathered backwards, and turned round at the end.
void FlatPass::emit(std::span<const FlatVertex> vertices, const State& state)
{
    if (m_batches.empty() || m_batches.back().state != state)
        m_batches.push_back({state, 0});
    m_batches.back().vertexCount += static_cast<int>(vertices.size());
    m_vertices.insert(m_vertices.end(), vertices.rbegin(), vertices.rend());
}

} // namespace platform
