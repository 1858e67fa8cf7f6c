#pragma once

#include "platform/gl/AlphaMap.h"

namespace platform {

/// Gathers 2D triangles and turns them into as little work as gives the same picture.
///
/// A screen is many large layers, mostly clear or hidden, and a software driver pays for every pixel of each. So the
/// picture is cut into tiles and the pieces are gone through from the top down: an upright quad loses the tiles in
/// which it is clear or that lie under something opaque, and is drawn without blending where it is opaque itself.
class FlatPass {
public:
    struct State {
        unsigned texture = 0;
        BlendMode blend = BlendMode::k_alpha;
        bool opaque = false;
        /// Each pixel falls on one of the texture, so there is nothing to filter.
        bool pixelExact = false;

        friend bool operator==(const State&, const State&) = default;
    };

    struct Batch {
        State state;
        int vertexCount;
    };

    /// What the device does with its copy of the still bottom of the picture, as `build` tells.
    enum class Still { k_none, k_putBack, k_take };

    /// A texture without an alpha map is taken to be translucent all over. Its serial tells it from any other
    /// texture, one that comes later under the same name included.
    void add(std::span<const FlatVertex> vertices, const State& state, std::shared_ptr<const AlphaMap> alpha,
             std::uint64_t serial = 0);
    bool isEmpty() const { return m_pieces.empty(); }
    void clear();

    /// Fills `vertices` and `batches`, in drawing order, from what has been added. Onto a blank picture, the first 2D
    /// of a frame, it also chooses what is done with the copy.
    void build(FSize picture, bool ontoBlank = false);
    const std::vector<FlatVertex>& vertices() const { return m_vertices; }
    const std::vector<Batch>& batches() const { return m_batches; }

    /// With `k_putBack`, the batches draw only what lies over the copy, which goes back first. With `k_take`, the
    /// first `stillBatches` draw what the copy is to hold, and it is taken after them.
    Still still() const { return m_still; }
    /// After a `build` that puts the copy back or takes it, for a copy that is a texture of the picture's size: a
    /// batch of its own, next after the first `stillBatches`, draws it back wherever nothing opaque will cover it, and
    /// nothing else need put it back. Taken so, the copy is drawn into by those first batches in the first place.
    void drawBack(unsigned texture, bool topRowFirst);
    std::size_t stillBatches() const { return m_stillBatches; }
    /// The pixels that the copy holds, within the picture.
    const FRect& stillArea() const { return m_kept.area; }
    /// The copy is gone, or no longer holds what it did.
    void forgetStill() { m_kept = {}; }

private:
    struct Piece {
        std::size_t first;
        std::size_t count;
        State state;
        std::shared_ptr<const AlphaMap> alpha;
        std::uint64_t serial;
    };
    struct Quad;
    /// Pieces as they were added, to be told apart from those of another frame.
    struct Pieces {
        std::vector<Piece> pieces;
        std::vector<FlatVertex> vertices;
    };
    /// What the copy holds: the first pieces of the frame that it was taken in, and the tiles that the pieces above
    /// them hid.
    struct Kept {
        Pieces bottom;
        std::vector<std::uint8_t> hiddenAbove;
        FSize picture;
        FRect area;
    };

    /// How many of the first pieces are the same as those of `other`.
    std::size_t sameAs(const Pieces& other) const;
    /// Where the still bottom ends, and whether the copy may hold it.
    std::size_t chooseStill(FSize picture, bool& copyMayHold) const;
    void finishTaking(std::size_t bottomPieces, std::size_t restBatches, FSize picture);

    FRect tilesUnder(std::span<const FlatVertex> vertices) const;
    bool isHidden(const FRect& tiles) const;
    void cutUp(const Piece& piece, const Quad& quad, const FRect& tiles);
    AlphaMap::Cover coverOfTile(const Piece& piece, const Quad& quad, FPoint tile);
    void emit(std::span<const FlatVertex> vertices, const State& state);

    std::vector<Piece> m_pieces;
    std::vector<FlatVertex> m_added;
    std::vector<FlatVertex> m_vertices;
    std::vector<Batch> m_batches;
    FSize m_tiles;
    std::vector<std::uint8_t> m_hiddenTiles;

    Pieces m_lastFrame;
    Kept m_kept;
    Still m_still = Still::k_none;
    std::size_t m_stillBatches = 0;
    bool m_startBatch = false;
};

} // namespace platform
