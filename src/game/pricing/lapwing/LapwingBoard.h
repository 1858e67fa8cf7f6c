#pragma once

#include "game/screen/PerspectiveMap.h"

#include <optional>

class FRandom;

/// Lapwing's peg board, and the chip that falls through it.
///
/// The board is a triangle of pegs seen in perspective: board units run one a column across and one a row (the root
/// of three) down, with ten pegs in the even rows and nine in the odd ones, and a wall along each edge. Above it a
/// funnel leads in; under its thirteenth row nine channels lead into the slots. The chip is a disc of 0.8 units that
/// moves in steps of 20 ms, bouncing off whatever it touches with a little chance, until its picture reaches the
/// landing line. The board's picture is drawn at its own size, with its corner where the game puts it; the pixels of
/// the release window and the landing line are those of that picture on an 800 by 600 screen.
class LapwingBoard {
public:
    static constexpr float k_columnWidth = 1;
    static constexpr float k_rowHeight = 1.7320508f;
    static constexpr double k_chipRadius = 0.8;
    static constexpr int k_lastColumn = 18;
    static constexpr int k_lastRow = 12;
    static constexpr int k_stepMs = 20;
    /// How far a chip may be let go from the board's left edge.
    static constexpr int k_windowLeft = 122;
    static constexpr int k_windowRight = 426;
    static constexpr int k_landingLine = 400;

    enum class Contact { k_peg, k_wall, k_channel, k_side, k_none };

    /// `corner` is where the board's picture has its top left, in the layer in which the chip falls.
    explicit LapwingBoard(FPoint corner);

    FPoint boardToScreen(FPointF board) const { return m_map.groundToScreen(board); }
    FPointF screenToBoard(FPoint pixel) const { return m_map.screenToGround(toFloat(pixel)); }
    /// Where a peg stands, in board units.
    static FPointF pegAt(int column, int row) { return {column * k_columnWidth, row * k_rowHeight}; }
    /// The side of the chip's square picture where it lies, so that it covers its diameter in the perspective.
    int chipSizeAt(FPointF centre) const;

    /// Where the picture of a chip let go with its top left here starts its fall: where it is, when it is well above
    /// the pegs, or lifted above them when it is just over the top row. Nothing outside the funnel, among the pegs, or
    /// at the very top of the layer: `corner` is in the layer's terms.
    std::optional<FPoint> acceptRelease(FPoint corner) const;
    /// The chip falls from where its picture has its top left.
    void release(FPoint corner);
    /// From a centre in board units, as a release does.
    void start(FPointF centre, FPointF velocity = {0, static_cast<float>(k_gravity)});

    /// True when the chip touched something.
    bool step(FRandom& random);
    /// Its picture after the last step; on the landing line once it has landed.
    FRect chipRect() const;
    bool hasLanded() const;
    /// The slot, 0 to 8 from the left, of the channel that the chip is over.
    int slot() const;

    FPointF chip() const { return {static_cast<float>(m_x), static_cast<float>(m_y)}; }
    FPointF velocity() const { return {static_cast<float>(m_vx), static_cast<float>(m_vy)}; }
    /// In whole degrees, carried from fall to fall.
    int spin() const { return m_spin; }
    Contact lastContact() const { return m_contact; }

private:
    static constexpr double k_gravity = 0.0225;

    bool detectContact();
    bool detectFunnel(FPoint pixel);
    bool detectWall(int firstRow, int lastRow, bool left);
    std::optional<bool> detectPeg(int i0, int i1, int j0, int j1);
    void flyFreely();
    void bounceOffPeg(FRandom& random);
    void turn(FRandom& random);

    PerspectiveMap m_map;
    FPoint m_corner;
    double m_x = 0;
    double m_y = 0;
    double m_vx = 0;
    double m_vy = 0;
    Contact m_contact = Contact::k_none;
    FPointF m_contactPoint;
    int m_pegRepeat = 0;
    int m_spin = 0;
};
