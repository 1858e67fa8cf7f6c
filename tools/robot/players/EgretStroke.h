#pragma once

#include "game/pricing/egret/EgretPutting.h"
#include "harness/ApplicationDriver.h"
#include "robot/Robot.h"

/// Egret's putt, played by the robot as a player does it: it watches the arrow swing and clicks when the arrow points
/// where the ball goes in (or, to miss, where it does not). A click reaches the game a millisecond after it is made,
/// so the robot waits until the arrow is about to reach the middle of the right stretch of its swing.
/// True when it has clicked.
inline bool strokeEgret(Robot& robot, const EgretPutting& putting, bool toHole)
{
    const EgretPutt* putt = putting.aimingPutt();
    if (!putt)
        return false;
    const FPoint spot = putting.pressPoint();
    robot.movePointer(spot);
    // Moving the pointer took a frame; the arrow swung on meanwhile.
    putt = putting.aimingPutt();
    if (!putt)
        return false;
    constexpr int k_frameMs = ApplicationDriver::k_frameMs;
    const std::optional<int> ms = putt->msUntilTurn(toHole, 1);
    if (!ms)
        return false;
    // Whole frames up to the last one before that moment, and the click in that one.
    if (const int frames = (*ms - 1) / k_frameMs; frames > 0)
        robot.wait(frames * k_frameMs);
    if (!putting.aimingPutt())
        return false;
    robot.click(spot);
    return true;
}
