#include "framework/ui/screen/FUiFactory.h"
#include "game/avatar/AvatarSceneWidget.h"
#include "game/menus/LoadingScreen.h"
#include "game/setup/Setup.h"

void registerScreens(FUiFactory& factory)
{
    // Menus
    factory.addScreen<LoadingScreen>(k_screenLoading);

    // Rounds

    // Pricing games. Shows deal from those that are here.
}

void registerWidgets(FUiFactory& factory)
{
    factory.addWidget<AvatarSceneWidget>(AvatarSceneWidget::k_typeHash);
}
