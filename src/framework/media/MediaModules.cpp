#include "framework/media/MediaModules.h"

#include "framework/core/FContext.h"
#include "framework/media/FDataBuffer.h"
#include "framework/media/image/PixmapModules.h"
#include "framework/media/text/FFontModule.h"
#include "framework/media/video/FVideoLoaderModule.h"

void addMediaModules(FContext& context)
{
    context.addModule<FDataLoaderModule>();
    context.addModule<FPngModule>();
    context.addModule<FJpegModule>();
    context.addModule<FJpeg32Module>();
    context.addModule<FFontModule>();
    context.addModule<FGWVideoModule>();
    context.addModule<FTheoraModule>();
}
