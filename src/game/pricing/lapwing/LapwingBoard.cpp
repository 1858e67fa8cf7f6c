#include "game/pricing/lapwing/LapwingBoard.h"

#include "framework/core/FMath.h"
#include "framework/core/FRandom.h"

#include <algorithm>
#include <cmath>

namespace {

/// The board's picture from board units: made for it, with the top row of pegs from (146, 66) to (402, 66) and the
/// last from (124, 349) to (423, 349).
constexpr PerspectiveMap::Matrix k_boardToPicture{{
    {14.222222, -1.892602, 145.176},
    {0.005897, 11.219455, 65.384},
    {0, -0.006835, 0.996868},
}};

constexpr double k_rowHeight = LapwingBoard::k_rowHeight;
constexpr double k_radius = LapwingBoard::k_chipRadius;
constexpr double k_rising = 0.93;
constexpr double k_drag = 0.95;
constexpr double k_topSpeed = 0.2;
constexpr double k_leastSideways = 0.1;
constexpr double k_leastChannelSpeed = 0.15;
constexpr double k_nudge = 1.0 / 30;
/// Where a chip let go just over the top row is lifted to, and how high a chip must be to fall from where it is.
constexpr double k_liftedTo = -3.25;
constexpr double k_wellAbove = -0.25;
constexpr double k_justAbove = 1.0;
constexpr int k_mostPushes = 800;

double clampSpeed(double speed)
{
    return std::abs(speed) > k_topSpeed ? (speed > 0 ? k_topSpeed : -k_topSpeed) : speed;
}

double sign(double value)
{
    return value < 0 ? -1 : 1;
}

/// The parameter of the point's projection on the segment from a to b.
double segmentParameter(FPointF a, FPointF b, double x, double y)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
}

/// The wall that closes the gaps between a row's outer peg and the next row's.
std::pair<FPointF, FPointF> wallOf(int row, bool left)
{
    const auto h = static_cast<float>(k_rowHeight);
    const float edge = left ? 0 : LapwingBoard::k_lastColumn;
    const float inner = left ? 1 : LapwingBoard::k_lastColumn - 1;
    if (row < 2)
        return {{left ? -10.0f : 28.0f, -10 * h}, {inner, h}};
    const auto top = static_cast<float>(row) * h;
    if (row % 2 == 0)
        return {{edge, top}, {inner, top + h}};
    return {{inner, top}, {edge, top + h}};
}

/// The odd column whose channel a chip over this column falls into: the nearer of the two about an even one.
int channelColumn(double column)
{
    int nearest = roundToInt(static_cast<float>(column));
    if (nearest % 2 == 0)
        nearest = column - (nearest - 1) < (nearest + 1) - column ? nearest - 1 : nearest + 1;
    return std::clamp(nearest, 1, LapwingBoard::k_lastColumn - 1);
}

} // namespace

LapwingBoard::LapwingBoard(FPoint corner) : m_map(k_boardToPicture), m_corner(corner)
{
    m_map.place(toFloat(corner), {1, 1});
}

int LapwingBoard::chipSizeAt(FPointF centre) const
{
    const int across = boardToScreen({centre.x + 1, centre.y}).x - boardToScreen({centre.x - 1, centre.y}).x;
    return across * 80 / 100;
}

std::optional<FPoint> LapwingBoard::acceptRelease(FPoint corner) const
{
    if (corner.y <= 0)
        return {};
    const FPointF board = screenToBoard(corner);
    const double x = board.x + k_radius;
    const double y = board.y + k_radius;
    const int pixelX = boardToScreen({static_cast<float>(x), static_cast<float>(y)}).x - m_corner.x;
    if (y / k_rowHeight >= x - k_radius || pixelX < k_windowLeft)
        return {};
    if (k_lastColumn - y / k_rowHeight <= x + k_radius || pixelX > k_windowRight)
        return {};
    if (y + k_radius < k_wellAbove)
        return corner;
    if (y + k_radius >= k_justAbove)
        return {};
    // Just over the top row: lifted clear of it, so that it falls into the pegs rather than starting among them.
    const FPoint centre = boardToScreen({static_cast<float>(x), static_cast<float>(k_liftedTo)});
    const int size = chipSizeAt({static_cast<float>(x), static_cast<float>(k_liftedTo)});
    return FPoint{centre.x - size / 2, centre.y - size / 2};
}

void LapwingBoard::release(FPoint corner)
{
    const FPointF board = screenToBoard(corner);
    start({static_cast<float>(board.x + k_radius), static_cast<float>(board.y + k_radius)});
}

void LapwingBoard::start(FPointF centre, FPointF velocity)
{
    m_x = centre.x;
    m_y = centre.y;
    m_vx = velocity.x;
    m_vy = velocity.y;
    m_pegRepeat = 0;
    m_contact = Contact::k_none;
}

bool LapwingBoard::step(FRandom& random)
{
    if (!detectContact()) {
        flyFreely();
        return false;
    }
    const double cx = m_contactPoint.x;
    const double cy = m_contactPoint.y;
    switch (m_contact) {
    case Contact::k_peg: bounceOffPeg(random); break;
    case Contact::k_wall:
        // Resting on a wall, it is pushed towards the middle.
        turn(random);
        m_vy = 0;
        m_vx = m_x < k_lastColumn / 2.0 ? k_leastSideways : -k_leastSideways;
        m_x += m_vx;
        break;
    case Contact::k_channel:
        m_vy = std::max(std::hypot(m_vx, m_vy), k_leastChannelSpeed);
        m_vx = 0;
        m_x = cx;
        m_y += m_vy;
        break;
    case Contact::k_side:
        m_vx = m_x < k_lastColumn / 2.0 * k_columnWidth ? k_nudge : -k_nudge;
        m_x = cx;
        m_y = cy;
        break;
    case Contact::k_none: break;
    }
    return true;
}

void LapwingBoard::flyFreely()
{
    m_vy += k_gravity;
    if (m_vy < 0)
        m_vy *= k_rising;
    m_vy = clampSpeed(m_vy);
    m_vx = clampSpeed(m_vx * k_drag);
    m_x += m_vx;
    m_y += m_vy;
}

void LapwingBoard::turn(FRandom& random)
{
    m_spin += random.random(0, 40) - 20;
}

void LapwingBoard::bounceOffPeg(FRandom& random)
{
    turn(random);
    const double dx = std::abs(m_x - m_contactPoint.x);
    const double dy = std::abs(m_y - m_contactPoint.y);
    const double nx = -0.9 * m_vx;
    const double ny = -0.8 * m_vy;
    const double share = random.random(0, 100) / 100.0;
    // A share of one component of the rebound goes into the other: a side hit throws the chip up or down, a hit from
    // above throws it sideways.
    double turnedX = nx;
    double turnedY = ny;
    if (dy <= dx) {
        turnedY = sign(ny) * (std::abs(ny) + share * std::abs(nx));
        turnedX = nx - share * nx;
    } else {
        // Straight down onto a peg, it may go either way.
        const double side = nx != 0 ? sign(nx) : random.random(0, 1) == 1 ? 1 : -1;
        turnedX = side * (std::abs(nx) + share * std::abs(ny));
        turnedY = ny - share * ny;
    }
    const double ddx = (70 * nx - 69 * turnedX) / 100;
    const double ddy = (50 * ny - 49 * turnedY) / 100;
    const double length = ddx * ddx + ddy * ddy;
    const double scale = length > 0 ? std::sqrt((nx * nx + ny * ny) / length) : 0;
    m_vx = ddx * scale;
    m_vy = ddy * scale;
    if (std::abs(m_vx) < k_leastSideways) {
        const bool right = m_vx == 0 ? random.random(0, 1) == 1 : m_vx > 0;
        m_vx = right ? k_leastSideways : -k_leastSideways;
    }
    m_x += m_vx;
    m_y += m_vy;
}

bool LapwingBoard::detectContact()
{
    const double gx = m_x / k_columnWidth;
    const double gy = m_y / k_rowHeight;
    const int i0 = static_cast<int>(std::floor(gx - k_radius));
    const int i1 = static_cast<int>(std::floor(gx + k_radius)) + 1;
    const int j0 = static_cast<int>(std::floor(gy - k_radius));
    const int j1 = static_cast<int>(std::floor(gy + k_radius)) + 1;

    bool sidesToo = true;
    if (m_y + k_radius < 0) {
        if (detectFunnel(boardToScreen(chip())))
            return true;
        sidesToo = false;
    }
    if (gy <= k_lastRow) {
        if (sidesToo && (gx < 0 || gx > k_lastColumn)) {
            m_contact = Contact::k_side;
            m_contactPoint = {static_cast<float>((gx < 0 ? k_radius : k_lastColumn - k_radius) * k_columnWidth),
                              static_cast<float>(m_y)};
            return true;
        }
        if ((i0 <= 1 || i1 >= k_lastColumn - 1) && detectWall(j0 - 1, j1, i0 <= 1))
            return true;
    }
    if (const std::optional<bool> peg = detectPeg(i0, i1, j0, j1))
        return *peg;
    if (gy <= k_lastRow) {
        m_contact = Contact::k_none;
        return false;
    }

    // Under the pegs: into the channel of the nearest odd column.
    m_contact = Contact::k_channel;
    m_contactPoint = {static_cast<float>(channelColumn(gx) * k_columnWidth), static_cast<float>(m_y)};
    return true;
}

bool LapwingBoard::detectFunnel(FPoint pixel)
{
    // Above the board the chip is kept within the funnel's lines and the release window, a pixel at a time.
    const auto inside = [this](FPoint at, bool left) {
        const FPointF board = screenToBoard(at);
        const int x = at.x - m_corner.x;
        return left ? board.y / k_rowHeight < board.x && x >= k_windowLeft
                    : k_lastColumn - board.y / k_rowHeight > board.x && x <= k_windowRight;
    };
    const FPoint from = pixel;
    for (int push = 0; push < k_mostPushes && !inside(pixel, true); ++push)
        ++pixel.x;
    for (int push = 0; push < k_mostPushes && !inside(pixel, false); ++push)
        --pixel.x;
    if (pixel == from)
        return false;
    const FPointF board = screenToBoard(pixel);
    m_contact = Contact::k_side;
    m_contactPoint = board;
    return true;
}

bool LapwingBoard::detectWall(int firstRow, int lastRow, bool left)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        const auto [a, b] = wallOf(row, left);
        const double t = segmentParameter(a, b, m_x, m_y);
        if (t < 0 || t > 1)
            continue;
        const double qx = a.x + t * (b.x - a.x);
        const double qy = a.y + t * (b.y - a.y);
        if ((qx - m_x) * (qx - m_x) + (qy - m_y) * (qy - m_y) <= k_radius * k_radius) {
            m_contact = Contact::k_wall;
            m_contactPoint = {static_cast<float>(qx), static_cast<float>(qy)};
            return true;
        }
    }
    return false;
}

std::optional<bool> LapwingBoard::detectPeg(int i0, int i1, int j0, int j1)
{
    for (int i = std::max(i0, 0); i <= std::min(i1, k_lastColumn); ++i) {
        for (int j = std::max(j0, 0); j <= std::min(j1, k_lastRow); ++j) {
            if ((i + j) % 2 != 0)
                continue;
            const FPointF peg = pegAt(i, j);
            const double dx = m_x - peg.x;
            const double dy = m_y - peg.y;
            if (dx * dx + dy * dy > k_radius * k_radius)
                continue;
            const bool samePeg = m_contact == Contact::k_peg && roundToInt(m_contactPoint.x / k_columnWidth) == i &&
                                 roundToInt(m_contactPoint.y / LapwingBoard::k_rowHeight) == j;
            if (samePeg) {
                // A chip resting on a peg gets two more bounces, and then falls past it.
                return ++m_pegRepeat < 3;
            }
            m_pegRepeat = 0;
            m_contact = Contact::k_peg;
            m_contactPoint = peg;
            return true;
        }
    }
    return std::nullopt;
}

FRect LapwingBoard::chipRect() const
{
    const int size = chipSizeAt(chip());
    FPoint corner = boardToScreen({static_cast<float>(m_x - k_radius), static_cast<float>(m_y - k_radius)});
    corner.y = std::min(corner.y, k_landingLine - size);
    return FRect::at(corner, {size, size});
}

bool LapwingBoard::hasLanded() const
{
    const int size = chipSizeAt(chip());
    return boardToScreen({static_cast<float>(m_x - k_radius), static_cast<float>(m_y - k_radius)}).y + size >=
           k_landingLine;
}

int LapwingBoard::slot() const
{
    // The channel's slot, also for a chip that lands before it is in one.
    return (channelColumn(m_x / k_columnWidth) - 1) / 2;
}
