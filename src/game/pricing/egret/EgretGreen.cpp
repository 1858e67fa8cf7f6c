#include "game/pricing/egret/EgretGreen.h"

#include <algorithm>
#include <cmath>

namespace {

// The ground as the far end's left half shows it at scale 1, from its top-left corner: the hole lies at 357.5, 156.1.
const PerspectiveMap::Matrix k_groundToPicture{{
    {297.9241240308, -27.622760983379997, 336.0512376795241},
    {3.0482994142499993, 76.23339955275, 146.75103219750002},
    {0.008938175, -0.080085555, 0.940091714},
}};

// Where on the far end the hole's row lies, and how far the green reaches along it.
constexpr float k_rowDown = 0.71f;
constexpr float k_farRightReach = 0.7f;
constexpr float k_farLeftReach = 0.3f;
constexpr float k_aimReach = 0.65f;
// How much of a side piece lies over the green, and how much beyond the row above.
constexpr float k_sideOver = 0.87f;
constexpr float k_sideOut = 0.13f;

FSize scaled(FSize size, float scale)
{
    return {static_cast<int>(static_cast<float>(size.width) * scale),
            static_cast<int>(static_cast<float>(size.height) * scale)};
}

int angleTo(FPointF from, FPointF to)
{
    const float ratio = (to.x - from.x) / (to.y - from.y);
    return static_cast<int>(std::abs(std::atan(ratio)) * 180 / 3.14159f);
}

} // namespace

EgretGreen::EgretGreen(int level, int width, const Pictures& pictures)
    : m_pictures(pictures), m_centre(width / 2), m_map(k_groundToPicture)
{
    const int first = std::clamp(level, 1, 4) - 1;
    for (int scale = first; scale < k_scales; ++scale) {
        addRow(scale);
        // The tee sits between the edges of the first full-size row.
        if (scale == k_scales - 1)
            m_tee = {(at(m_edgeLeft).left + at(m_edgeRight).right) / 2, (at(m_edgeLeft).top + at(m_edgeRight).top) / 2};
    }
    if (first == 0)
        addFrontEdge();
    else
        addRow(k_scales - 1);

    const FRect& farRight = at(0);
    m_holeRow = farRight.top + static_cast<int>(k_rowDown * static_cast<float>(farRight.height()));
    m_aimReference = {farRight.left + static_cast<int>(k_aimReach * static_cast<float>(farRight.width())), m_holeRow};
    m_map.place(toFloat(at(1).topLeft()), {m_zoom, m_zoom});
}

float EgretGreen::backLine() const
{
    return m_map.screenToGround(toFloat(FPoint{at(0).left, m_holeRow})).y;
}

int EgretGreen::screenAngle(FPoint from) const
{
    return angleTo(toFloat(from), toFloat(m_aimReference));
}

int EgretGreen::groundAngle(FPoint from) const
{
    return angleTo(m_map.screenToGround(toFloat(from)), m_map.screenToGround(toFloat(m_aimReference)));
}

void EgretGreen::addRow(int scale)
{
    if (m_pieces.empty())
        addFarEnd(scale);
    else
        addSides(scale);
    const std::size_t sideRight = m_pieces.size() - 2;
    const std::size_t sideLeft = m_pieces.size() - 1;
    fillRow(Piece::k_fill, scale, sideRight, sideLeft);
    addEdges(scale, at(sideRight), at(sideLeft));
    fillRow(Piece::k_edgeFill, scale, m_edgeRight, m_edgeLeft);
}

void EgretGreen::addFarEnd(int scale)
{
    m_zoom = k_zoomFactors[static_cast<std::size_t>(scale)];
    const FRect right = FRect::at({m_centre, 0}, scaled(m_pictures.farRight, m_zoom));
    const FSize leftSize = scaled(m_pictures.farLeft, m_zoom);
    const FRect left = FRect::at({m_centre + 1 - leftSize.width, 0}, leftSize);
    m_pieces.push_back({Piece::k_farRight, scale, right});
    m_pieces.push_back({Piece::k_farLeft, scale, left});

    // The first sides hang from the hole's row, where the far end's green ends.
    const float s = k_zoomFactors[static_cast<std::size_t>(scale)];
    const FSize sideRight = scaled(m_pictures.sideRight, s);
    const FSize sideLeft = scaled(m_pictures.sideLeft, s);
    const auto along = [](const FRect& rect, float part) {
        return static_cast<float>(rect.left) + part * static_cast<float>(rect.width());
    };
    const auto down = [](const FRect& rect) {
        return static_cast<int>(static_cast<float>(rect.top) + k_rowDown * static_cast<float>(rect.height()));
    };
    const int rightEnd =
        static_cast<int>(along(right, k_farRightReach) + k_sideOut * static_cast<float>(sideRight.width));
    const int leftStart =
        static_cast<int>(along(left, k_farLeftReach) + k_sideOut * static_cast<float>(sideLeft.width));
    m_pieces.push_back({Piece::k_sideRight, scale, FRect::at({rightEnd - sideRight.width, down(right)}, sideRight)});
    m_pieces.push_back({Piece::k_sideLeft, scale, FRect::at({leftStart, down(left)}, sideLeft)});
}

void EgretGreen::addSides(int scale)
{
    const float s = k_zoomFactors[static_cast<std::size_t>(scale)];
    const FSize sideRight = scaled(m_pictures.sideRight, s);
    const FSize sideLeft = scaled(m_pictures.sideLeft, s);
    const FRect& edgeRight = at(m_edgeRight);
    const FRect& edgeLeft = at(m_edgeLeft);
    const FPoint rightCorner{
        static_cast<int>(static_cast<float>(edgeRight.right) - k_sideOver * static_cast<float>(sideRight.width)),
        edgeRight.bottom - 1};
    const int leftEnd =
        static_cast<int>(static_cast<float>(edgeLeft.left) + k_sideOver * static_cast<float>(sideLeft.width));
    const FPoint leftCorner{leftEnd - sideLeft.width, edgeLeft.bottom - 1};
    m_pieces.push_back({Piece::k_sideRight, scale, FRect::at(rightCorner, sideRight)});
    m_pieces.push_back({Piece::k_sideLeft, scale, FRect::at(leftCorner, sideLeft)});
}

void EgretGreen::fillRow(Piece tile, int scale, std::size_t right, std::size_t left)
{
    // In pairs from both ends towards the middle, until they meet.
    const FSize size = scaled(tile == Piece::k_fill ? m_pictures.fill : m_pictures.edgeFill,
                              k_zoomFactors[static_cast<std::size_t>(scale)]);
    if (size.width <= 0)
        return;
    FRect lastRight = at(right);
    FRect lastLeft = at(left);
    do {
        lastRight = FRect::at({lastRight.left - size.width, lastRight.top}, size);
        m_pieces.push_back({tile, scale, lastRight});
        lastLeft = FRect::at({lastLeft.right - 1, lastLeft.top}, size);
        m_pieces.push_back({tile, scale, lastLeft});
    } while (lastRight.left > lastLeft.right);
}

void EgretGreen::addEdges(int scale, FRect right, FRect left)
{
    const FSize edgeRight = m_pictures.edgesRight[static_cast<std::size_t>(scale)];
    const FSize edgeLeft = m_pictures.edgesLeft[static_cast<std::size_t>(scale)];
    m_pieces.push_back({Piece::k_edgeRight, scale, FRect::at({right.right - 2, right.bottom - 1}, edgeRight)});
    m_edgeRight = m_pieces.size() - 1;
    m_pieces.push_back(
        {Piece::k_edgeLeft, scale, FRect::at({left.left + 1 - edgeLeft.width, left.bottom - 1}, edgeLeft)});
    m_edgeLeft = m_pieces.size() - 1;
}

void EgretGreen::addFrontEdge()
{
    const FRect& right = at(m_edgeRight);
    const FRect& left = at(m_edgeLeft);
    m_pieces.push_back({Piece::k_frontEdge, k_scales - 1,
                        FRect::at({left.left, left.bottom}, {right.right - left.left, m_pictures.frontEdge.height})});
}
