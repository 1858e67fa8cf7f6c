#pragma once

#include "game/screen/FixedStepClock.h"
#include "platform/Geometry.h"

/// A block pushed off the end of the table. It slides on at its own speed, tips over the edge while its centre passes
/// it, and gains downward speed only while it tips; from then on it keeps its speeds until it lies on the floor.
///
/// It moves in steps of 10 ms, so that no frame, however long, can carry it past the tipping zone: a block that skipped
/// the zone would never fall.
class NightjarFall {
public:
    static constexpr int k_stepMs = 10;
    /// How much faster it falls for each millisecond of tipping, in pixels a millisecond.
    static constexpr float k_tipPull = 15.0f / 10000;
    static constexpr int k_mostTilt = 45;

    struct Ground {
        int tableRight = 0;
        int floorTop = 0;
    };

    /// `block` is the size of the block's widget, which turns about its centre; `speedX` is in pixels a millisecond.
    NightjarFall(FPoint start, FSize block, float speedX, Ground ground);

    /// True in the call in which it lands. While `paused` it stands still.
    bool advance(int elapsedMs, bool paused);

    FPoint center() const { return m_center; }
    /// In degrees, as a widget turns: its right side goes down over the edge, which is clockwise on the screen and so
    /// 0 to -45.
    int rotation() const { return m_rotation; }
    bool hasLanded() const { return m_landed; }

private:
    void step();

    FPoint m_start;
    FSize m_block;
    Ground m_ground;
    FixedStepClock m_clock{k_stepMs};
    float m_speedX;
    float m_speedY = 0;
    int m_timeX = 0;
    int m_timeY = 0;
    FPoint m_center;
    int m_rotation = 0;
    bool m_landed = false;
};
