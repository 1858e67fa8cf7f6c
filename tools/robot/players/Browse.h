#pragma once

#include "game/screen/ProductBrowser.h"
#include "game/widgets/ImageButton.h"
#include "robot/Robot.h"

/// Clicks the browser's arrow towards a product. True when that product is in view and may be picked.
inline bool browseTowards(Robot& robot, const ProductBrowser& browser, std::size_t product)
{
    const std::size_t current = browser.current();
    if (current == product)
        return browser.canPick();
    const int direction = product < current ? -1 : 1;
    const std::vector<ImageButton*>& arrows = direction < 0 ? browser.controls().previous : browser.controls().next;
    if (browser.leads(direction))
        robot.click(arrows.at(arrows.size() == 1 ? 0 : current)->button());
    return false;
}
