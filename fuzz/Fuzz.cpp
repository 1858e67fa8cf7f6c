#include "Fuzz.h"

#include "framework/audio/FSoundModule.h"
#include "framework/core/FContext.h"
#include "framework/core/FLog.h"
#include "framework/files/FFileModule.h"
#include "framework/media/MediaModules.h"

namespace {

struct Modules {
    Modules()
    {
        setLogOutput([](std::string_view) {});
        context.addModule<FFileModule>();
        addMediaModules(context);
        addSoundModules(context);
        context.startModules();
    }

    FContext context{platform::makeHeadlessPlatform(""), {}, Threading::k_stepped};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) // NOLINT: libFuzzer's name.
{
    static const Modules modules;
    const ByteView input(data, size);
    const std::size_t lineEnd = asText(input).find('\n');
    if (lineEnd == std::string_view::npos)
        return -1;
    try {
        fuzzFile(
            makeMemoryFile("file." + std::string(asText(input.first(lineEnd))), toBytes(input.subspan(lineEnd + 1))));
    } catch (const FDebug::LoomcraftException&) {
    }
    return 0;
}
