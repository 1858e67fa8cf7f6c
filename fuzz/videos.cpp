#include "Fuzz.h"
#include "framework/media/FAssetProxy.h"

void fuzzFile(const FFileHandle& file)
{
    for (const unsigned flags : {0u, unsigned{FAsset::k_streamed}}) {
        const auto video = makeHandle<FVideoAsset>();
        video->setFlags(flags);
        video->attachFile(file);
        FAssetProxy proxy(video);
        for (const int frame : {0, 1, 5, 2, 1000, 3})
            proxy.start(frame);
    }
}
