#include "game/pricing/wren/WrenRules.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/Money.h"

#include <algorithm>
#include <cmath>

WrenBoard::WrenBoard(int price)
{
    const std::vector<int> digits = splitDigits(price, DigitOrder::k_asWritten);
    m_firstDigit = digits.at(0);
    for (std::size_t place = 0; place < k_places; ++place)
        m_places[place].digit = digits.at(place + 1);
}

WrenBoard::Answer WrenBoard::setFace(std::size_t place, int face)
{
    m_places.at(place) = {.digit = digit(place), .face = face};
    if (face == digit(place))
        return Answer::k_equal;
    // A true digit cannot be below a one or above a six.
    if (face == 1)
        return Answer::k_higherForYou;
    if (face == 6)
        return Answer::k_lowerForYou;
    return Answer::k_choose;
}

bool WrenBoard::allEqual() const
{
    return std::ranges::all_of(m_places, [](const Place& place) { return place.face == place.digit; });
}

std::optional<std::size_t> WrenBoard::nextToCheck() const
{
    for (std::size_t place = 0; place < k_places; ++place)
        if (!isEqual(place) && !isChecked(place))
            return place;
    return {};
}

bool WrenBoard::check(std::size_t place)
{
    Place& checked = m_places.at(place);
    checked.checked = checked.call == rightCall(checked.digit, checked.face);
    return checked.checked;
}

// The drag

void DragTrail::clear()
{
    m_points.clear();
    m_times.clear();
}

void DragTrail::add(FPoint point, int elapsedMs)
{
    m_points.push_back(point);
    m_times.push_back(elapsedMs);
    if (m_times.size() > k_samples) {
        m_points.erase(m_points.begin());
        m_times.erase(m_times.begin());
    }
}

std::optional<FPoint> DragTrail::last() const
{
    if (m_points.empty())
        return {};
    return m_points.back();
}

FPoint DragTrail::motion() const
{
    return m_points.empty() ? FPoint{} : m_points.back() - m_points.front();
}

float DragTrail::speed() const
{
    if (m_times.empty())
        return 0;
    // The time of the first update stands for each; a first update that took no time still takes one.
    const int ms = std::max(1, static_cast<int>(m_times.size()) * m_times.front());
    const FPoint way = motion();
    return std::hypot(static_cast<float>(way.x), static_cast<float>(way.y)) / static_cast<float>(ms);
}

// The felt

FPoint DiceFelt::clamp(FPoint corner) const
{
    return {std::clamp(corner.x, minX(), std::max(minX(), maxX())),
            std::clamp(corner.y, minY(), std::max(minY(), maxY()))};
}

bool DiceFelt::isDieInside(const FRect& die, const FRect& zone)
{
    return die.left >= zone.left && die.top >= zone.top && die.right <= zone.right && die.bottom <= zone.bottom;
}

// The throw

namespace {

int cut(float value)
{
    return static_cast<int>(std::trunc(value));
}

float distance(FPoint from, FPoint to)
{
    return std::hypot(static_cast<float>(to.x - from.x), static_cast<float>(to.y - from.y));
}

/// From the quarter that the die is heading for, clockwise from the upper left.
int quarterOf(FPoint direction)
{
    if (direction.x < 0)
        return direction.y < 0 ? 1 : 2;
    return direction.y > 0 ? 3 : 4;
}

} // namespace

std::optional<DieThrow> DieThrow::fromDrag(const DiceFelt& felt, const DragTrail& trail)
{
    const float speed = trail.speed();
    if (speed <= 0)
        return {};
    return DieThrow(felt, trail.motion(), speed, *trail.last());
}

DieThrow::DieThrow(const DiceFelt& felt, FPoint direction, float speed, FPoint startCentre)
    : m_felt(felt), m_direction(direction), m_speed(speed), m_corner(felt.clamp(felt.cornerOf(startCentre)))
{
}

DieThrow::Leg DieThrow::firstLeg()
{
    const Hit hit = computeWallHit();
    m_hitSide = hit.onSide;
    return legTo(hit.corner, false);
}

DieThrow::Leg DieThrow::nextLeg(FRandom& random)
{
    (m_hitSide ? m_direction.x : m_direction.y) *= -1;
    if (m_speed <= k_restingSpeed)
        return legTo(computeRestPoint(random), true);
    m_speed *= k_slowing;
    const Hit hit = computeWallHit();
    m_hitSide = hit.onSide;
    return legTo(hit.corner, false);
}

DieThrow::Leg DieThrow::legTo(FPoint corner, bool isLast)
{
    const float speed = std::max(m_speed, k_slowestSpeed);
    const Leg leg{
        .to = corner, .ms = cut(distance(m_corner, corner) / speed), .tumbleMs = cut(300 / speed), .isLast = isLast};
    m_corner = corner;
    return leg;
}

DieThrow::Hit DieThrow::computeWallHit() const
{
    const auto [x0, y0] = m_corner;
    const auto [dx, dy] = m_direction;
    if (dx == 0)
        return {{x0, dy >= 0 ? m_felt.maxY() : m_felt.minY()}, false};
    if (dy == 0)
        return {{dx > 0 ? m_felt.maxX() : m_felt.minX(), y0}, true};

    gameLog.write("Cas {} ", quarterOf(m_direction));
    const float slope = static_cast<float>(dy) / static_cast<float>(dx);
    const int wallX = dx < 0 ? m_felt.minX() : m_felt.maxX();
    const int wallY = dy < 0 ? m_felt.minY() : m_felt.maxY();
    const int y = y0 + cut(static_cast<float>(wallX - x0) * slope);
    if (y >= m_felt.minY() && y <= m_felt.maxY())
        return {{wallX, y}, true};
    return {m_felt.clamp({wallX + cut(static_cast<float>(wallY - y) / slope), wallY}), false};
}

FPoint DieThrow::computeRestPoint(FRandom& random) const
{
    const auto [x0, y0] = m_corner;
    const auto [dx, dy] = m_direction;
    // Either way round: a die that starts on the far side of its limit stops between the two.
    const auto between = [&random](int a, int b) { return random.random(std::min(a, b), std::max(a, b)); };
    if (dx == 0)
        return m_felt.clamp({x0, dy >= 0 ? between(y0, m_felt.maxY()) : between(m_felt.minY(), y0)});
    if (dy == 0)
        return m_felt.clamp({dx > 0 ? between(x0, m_felt.maxX()) : between(m_felt.minX(), x0), y0});

    const int quarter = quarterOf(m_direction);
    gameLog.write("Cas {} Random ", quarter);
    const float slope = static_cast<float>(dy) / static_cast<float>(dx);
    const int wallY = dy < 0 ? m_felt.minY() : m_felt.maxY();
    int limit = x0 + cut(static_cast<float>(wallY - y0) / slope);
    limit = dx < 0 ? std::max(limit, m_felt.minX()) : std::min(limit, m_felt.maxX());
    const int x = between(x0, limit);
    const FPoint rest = m_felt.clamp({x, y0 + cut(static_cast<float>(x - x0) * slope)});
    if (quarter == 1)
        gameLog.write("Cas 1 Random final  {},{}", rest.x, rest.y);
    return rest;
}
