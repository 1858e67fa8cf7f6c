#pragma once

#include "game/widgets/DigitDisplay.h"
#include "robot/Robot.h"

/// Turns the display one notch towards a value, the shorter way round. True when it shows that value already.
inline bool dialTowards(Robot& robot, const DigitDisplay& display, int value)
{
    for (std::size_t index = display.digitCount(); index-- > 0; value /= 10) {
        const int notchesUp = (value % 10 - display.digit(index) + 10) % 10;
        if (notchesUp == 0)
            continue;
        const FWidget& slot = display.slot(index);
        const int reach = slot.getHeight() / 4;
        robot.click(slot.mapToScreen(slot.getCenter() + FPoint{0, notchesUp <= 5 ? -reach : reach}), display);
        return false;
    }
    return true;
}
