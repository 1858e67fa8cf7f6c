#pragma once

#include "bindings/LoadingScreenBinding.h"
#include "game/app/VLVOOnlineUserInterface.h"

/// Stands between two screens: it is on display while the one is freed and the other is built.
class LoadingScreen final : public LoadingScreenBinding {
public:
    void onShown() override
    {
        VLVOOnlineUserInterface& application = getApplication();
        application.flags().loadingDone = true;
        application.showScreen(application.pendingScreen());
    }
};
