#include "framework/ui/screen/FUiFactory.h"
#include "game/setup/Setup.h"

void registerScreens([[maybe_unused]] FUiFactory& factory)
{
    // Menus

    // Rounds

    // Pricing games. Shows deal from those that are here.
}

void registerWidgets([[maybe_unused]] FUiFactory& factory) {}
