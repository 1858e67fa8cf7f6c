#pragma once

#include "platform/gl/AlphaMap.h"

#include <utility>

namespace platform {

/// Gathers 2D triangles and turns them into as little work as gives the same picture.
///
/// A screen is many large layers, mostly clear or hidden, and a software driver pays for every pixel of each. So the
/// picture is cut into tiles and the pieces are gone through from the top down: an upright quad loses the tiles in
/// which it is clear or that lie under something opaque, and is drawn without blending where it is opaque itself.
/// A draw costs the driver more than a small piece's pixels, so a piece joins an earlier draw of its state when it
/// shares no pixel with what comes between, as scraps of confetti do that each show another picture.
class FlatPass {
public:
    struct State {
        unsigned texture = 0;
        BlendMode blend = BlendMode::k_alpha;
        bool opaque = false;
        /// Each pixel falls on one of the texture, so there is nothing to filter.
        bool pixelExact = false;
        /// Some corner is not white, so the texture is multiplied by the colour.
        bool tinted = true;
        /// The corners of each triangle share one colour, so that nothing need be mixed between them.
        bool evenTint = false;
        /// Tells the texture from one that had its name before it.
        std::uint64_t serial = 0;

        friend bool operator==(const State&, const State&) = default;
    };

    struct Batch {
        State state;
        int vertexCount;
    };

    /// A texture without an alpha map is taken to be translucent all over.
    void add(std::span<const FlatVertex> vertices, const State& state, std::shared_ptr<const AlphaMap> alpha);
    bool isEmpty() const { return m_pieces.empty(); }
    void clear();

    /// Fills `vertices` and `batches`, in drawing order, from what has been added.
    void build(FSize picture);
    const std::vector<FlatVertex>& vertices() const { return m_vertices; }
    const std::vector<Batch>& batches() const { return m_batches; }

    /// A triangle built, told by all that it draws, and the tiles that it reaches.
    struct Trace {
        std::uint64_t digest;
        FRect tiles;

        friend bool operator==(const Trace&, const Trace&) = default;
    };
    /// Of what was built, in drawing order.
    std::vector<Trace> trace() const;
    /// The picture's tiles, and the size of one.
    FSize tiles() const { return m_tiles; }
    static constexpr int k_tileSize = 20;

private:
    struct Piece {
        std::size_t first;
        std::size_t count;
        State state;
        std::shared_ptr<const AlphaMap> alpha;
    };
    struct Quad;

    FRect tilesUnder(std::span<const FlatVertex> vertices) const;
    bool isHidden(const FRect& tiles) const;
    void cutUp(const Piece& piece, const Quad& quad, const FRect& tiles);
    AlphaMap::Cover coverOfTile(const Piece& piece, const Quad& quad, const Quad& part, FPoint tile);
    void emit(std::span<const FlatVertex> vertices, const State& state);
    void joinApart();

    std::vector<Piece> m_pieces;
    std::vector<FlatVertex> m_added;
    std::vector<FlatVertex> m_vertices;
    std::vector<Batch> m_batches;
    std::vector<FlatVertex> m_joinedVertices;
    FSize m_tiles;
    std::vector<std::uint8_t> m_hiddenTiles;
};

/// The least and the most of the corners' places, each way.
std::pair<FPointF, FPointF> extentOf(std::span<const FlatVertex> vertices);

} // namespace platform
