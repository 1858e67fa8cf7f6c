#pragma once

#include "bindings/LoadingScreenBinding.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/menus/LoadingLook.h"

/// Stands between two screens: it is on display while the one is freed and the other is built. Its first visit leaves
/// its look with the application, so that the others draw at once.
class LoadingScreen final : public LoadingScreenBinding {
public:
    void onShown() override
    {
        VLVOOnlineUserInterface& application = getApplication();
        application.flags().loadingDone = true;
        if (!application.hasLoadingLook())
            application.keepLoadingLook(std::make_shared<LoadingLook>(*this));
        application.showScreen(application.pendingScreen());
    }
};
