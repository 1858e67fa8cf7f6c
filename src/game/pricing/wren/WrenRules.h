#pragma once

#include "platform/Geometry.h"

#include <array>
#include <optional>
#include <vector>

class FRandom;

/// A price of five digits from 1 to 6. The first is given; a die is thrown for each of the other four, its places. A
/// face that equals the digit reveals it; against any other the player calls the digit higher or lower, and a one or
/// a six makes the call by itself. All calls must be right.
class WrenBoard {
public:
    static constexpr std::size_t k_places = 4;

    enum class Call { k_higher, k_lower };
    /// What follows a face on its place.
    enum class Answer { k_equal, k_higherForYou, k_lowerForYou, k_choose };

    /// Only the first five digits count. The products of the game have five, each from 1 to 6.
    explicit WrenBoard(int price);

    int firstDigit() const { return m_firstDigit; }
    int digit(std::size_t place) const { return m_places.at(place).digit; }
    int face(std::size_t place) const { return m_places.at(place).face; }
    std::optional<Call> call(std::size_t place) const { return m_places.at(place).call; }
    bool isEqual(std::size_t place) const { return m_places.at(place).face == digit(place); }
    bool isChecked(std::size_t place) const { return m_places.at(place).checked; }

    /// The face that the die thrown for the place shows.
    Answer setFace(std::size_t place, int face);
    void setCall(std::size_t place, Call call) { m_places.at(place).call = call; }
    static Call rightCall(int digit, int face) { return digit > face ? Call::k_higher : Call::k_lower; }

    /// Every face equals its digit: nothing is left to check.
    bool allEqual() const;
    /// The first place from the left whose call is still to be checked.
    std::optional<std::size_t> nextToCheck() const;
    /// True when the call is right; the place is then checked.
    bool check(std::size_t place);

private:
    struct Place {
        int digit = 0;
        int face = 0;
        std::optional<Call> call;
        bool checked = false;
    };

    int m_firstDigit = 0;
    std::array<Place, k_places> m_places;
};

/// The last updates of a drag: where the die was held, and how long each update took.
class DragTrail {
public:
    static constexpr std::size_t k_samples = 10;

    void clear();
    void add(FPoint point, int elapsedMs);
    std::optional<FPoint> last() const;
    /// From the first sample to the last.
    FPoint motion() const;
    /// In pixels a millisecond; 0 without motion, or without samples.
    float speed() const;

private:
    std::vector<FPoint> m_points;
    std::vector<int> m_times;
};

/// The felt of the dice table in its own coordinates: the landing zone above the white line and the throwing zone
/// below it, as wide as each other. A die stays within them, edges included.
struct DiceFelt {
    FRect landing;
    FRect throwing;
    FSize die;

    int minX() const { return landing.left; }
    int maxX() const { return landing.right - die.width; }
    int minY() const { return landing.top; }
    int maxY() const { return throwing.bottom - die.height; }

    FPoint cornerOf(FPoint centre) const { return centre - FPoint{die.width / 2, die.height / 2}; }
    FPoint centreOf(FPoint corner) const { return corner + FPoint{die.width / 2, die.height / 2}; }
    FPoint clamp(FPoint corner) const;
    static bool isDieInside(const FRect& die, const FRect& zone);
    bool hasLanded(FPoint corner) const { return isDieInside(FRect::at(corner, die), landing); }
};

/// A die's way across the felt once it is let go: straight to a wall, off it four times slower, and so on until it
/// is slow enough to roll to a stop somewhere along its next way.
class DieThrow {
public:
    /// A straight stretch at an even speed, and how long one turn of the tumbling die takes on it.
    struct Leg {
        FPoint to;
        int ms = 0;
        int tumbleMs = 0;
        bool isLast = false;
    };

    static constexpr float k_restingSpeed = 0.2f;
    static constexpr float k_slowing = 0.25f;
    /// A die that is barely pushed still crosses the felt in seconds, not minutes.
    static constexpr float k_slowestSpeed = 0.05f;

    /// None when the drag has no motion to give.
    static std::optional<DieThrow> fromDrag(const DiceFelt& felt, const DragTrail& trail);

    DieThrow(const DiceFelt& felt, FPoint direction, float speed, FPoint startCentre);

    Leg firstLeg();
    /// After a leg has ended: it bounces, or comes to rest.
    Leg nextLeg(FRandom& random);

private:
    struct Hit {
        FPoint corner;
        bool onSide = false; ///< The left or right edge, rather than the top or bottom.
    };

    Hit computeWallHit() const;
    FPoint computeRestPoint(FRandom& random) const;
    Leg legTo(FPoint corner, bool isLast);

    DiceFelt m_felt;
    FPoint m_direction;
    float m_speed;
    FPoint m_corner;
    bool m_hitSide = false;
};
