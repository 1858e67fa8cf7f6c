#pragma once

#include "game/screen/PerspectiveMap.h"
#include "platform/Geometry.h"

#include <array>
#include <vector>

/// The green of Egret's putt, laid row by row from the far end, where the hole is, towards the player; the level
/// decides how many rows lie between. Level 1 starts small and far away and ends in the front edge, level 4 lays two
/// rows at full size.
///
/// Each row is a band of side pieces and fill, over a band of edge pieces and fill: the two sides widen as they come
/// nearer. What the layout needs of the pictures is their sizes, so it is worked out here, in the coordinates of the
/// layer that holds the green, and the pieces are made from it.
class EgretGreen {
public:
    enum class Piece {
        k_farRight,
        k_farLeft,
        k_sideRight,
        k_sideLeft,
        k_fill,
        k_edgeRight,
        k_edgeLeft,
        k_edgeFill,
        k_frontEdge
    };
    static constexpr int k_scales = 4;
    static constexpr std::array k_zoomFactors{0.41f, 0.54f, 0.71f, 1.0f};

    /// The sizes of the pictures as they are drawn, at scale 1. The edges come in one picture for each scale.
    struct Pictures {
        FSize farRight;
        FSize farLeft;
        FSize sideRight;
        FSize sideLeft;
        FSize fill;
        std::array<FSize, k_scales> edgesRight;
        std::array<FSize, k_scales> edgesLeft;
        FSize edgeFill;
        FSize frontEdge;
    };

    struct Placed {
        Piece piece;
        int scale; ///< Index into the zoom factors: which edge picture.
        FRect rect;
    };

    /// `width` is that of the layer; the far end is centred in it, at its top.
    EgretGreen(int level, int width, const Pictures& pictures);

    const std::vector<Placed>& pieces() const { return m_pieces; }
    /// The scale of the far end.
    float zoom() const { return m_zoom; }
    /// Where the ball sits for each putt.
    FPoint tee() const { return m_tee; }
    /// The row of the hole, on which lie the cup's front lip, the back line and the aim reference.
    int holeRow() const { return m_holeRow; }
    /// A point on the hole's row to its right, from which the aim swing's half-range is taken.
    FPoint aimReference() const { return m_aimReference; }
    /// Ground units to the layer's pixels and back.
    const PerspectiveMap& map() const { return m_map; }
    /// Where the hole is drawn.
    FPoint hole() const { return m_map.groundToScreen({0, 0}); }
    /// Ground y of the hole's row: the back wall acts only on a ball beyond it.
    float backLine() const;

    /// The aim swing's half-range in whole degrees as the screen shows it, from the tee to the aim reference, and the
    /// same on the ground.
    int screenAngle(FPoint from) const;
    int groundAngle(FPoint from) const;

private:
    const FRect& at(std::size_t index) const { return m_pieces[index].rect; }
    void addFarEnd(int scale);
    void addSides(int scale);
    void fillRow(Piece tile, int scale, std::size_t right, std::size_t left);
    void addEdges(int scale, FRect right, FRect left);
    void addFrontEdge();
    void addRow(int scale);

    Pictures m_pictures;
    int m_centre;
    float m_zoom = 1;
    std::vector<Placed> m_pieces;
    /// The last row's edges, which the next row hangs from.
    std::size_t m_edgeRight = 0;
    std::size_t m_edgeLeft = 0;
    FPoint m_tee;
    int m_holeRow = 0;
    FPoint m_aimReference;
    PerspectiveMap m_map;
};
