#include "game/setup/Setup.h"

#include "engine/AGEngine.h"
#include "framework/audio/FSoundModule.h"
#include "framework/core/FIdleModule.h"
#include "framework/core/FNullServiceModule.h"
#include "framework/core/FRandomModule.h"
#include "framework/core/FString.h"
#include "framework/core/FThreadPoolModule.h"
#include "framework/files/FFileModule.h"
#include "framework/graphics/FGraphModule.h"
#include "framework/media/MediaModules.h"
#include "framework/net/FMonitorModule.h"
#include "framework/net/FNetworkModule.h"
#include "framework/net/FUpdateCheckModule.h"
#include "framework/ui/FInputModule.h"
#include "framework/ui/screen/FScreenModule.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "platform/Process.h"

void createModules(FContext& context, const SetupOptions& options)
{
    // Before any module starts a thread, which would otherwise take a heap of its own.
    platform::shareOneHeap();
    context.addModule<FThreadPoolModule>();
    context.addModule<FProcessModule>();
    context.addModule<FRandomModule>(options.seed);
    context.addModule<FIdleModule>();
    context.addModule<FNullServiceModule>();
    if (options.monitorHost)
        context.addModule<FMonitorModule>(*options.monitorHost);
    context.addModule<FFileModule>(FMessageTable::language());
    context.addModule<FNetworkModule>();
    context.addModule<FUpdateCheckModule>(FString::toUtf8(getVersion()));
    addMediaModules(context);
    addSoundModules(context);
    context.addModule<FGraphModule>(std::make_unique<AGEngine>());
    context.addModule<FInputModule>();

    FUiFactory& factory = context.addModule<FScreenModule>().factory();
    registerScreens(factory);
    registerWidgets(factory);
    context.addModule<VLVOOnlineUserInterface>(options.firstScreen);
}
