#pragma once

#include "game/screen/ProductBrowser.h"
#include "game/widgets/ImageButton.h"
#include "robot/Robot.h"

/// Clicks the browser's arrow towards a product. True when that product is in view and may be picked.
inline bool browseTowards(Robot& robot, const ProductBrowser& browser, std::size_t product)
{
    const ProductBrowser::Controls& controls = browser.controls();
    if (!browser.isOpen() || browser.isMoving())
        return false;
    const std::size_t current = browser.current();
    if (current == product)
        return controls.pick == nullptr || controls.pick->isEnabled();
    const std::vector<ImageButton*>& arrows = product < current ? controls.previous : controls.next;
    const ImageButton& arrow = *arrows.at(arrows.size() == 1 ? 0 : current);
    if (arrow.button().isEnabled())
        robot.click(arrow.button());
    return false;
}
