#include "framework/core/FInstanceModule.h"
#include "framework/net/FMonitorModule.h"
#include "game/setup/Setup.h"

#include <fmt/format.h>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    FContext context(platform::makeNativePlatform(k_maker, k_product.internalName), k_product);
    try {
        if (!context.addModule<FInstanceModule>().claim(fmt::format("{}", fmt::join(arguments, " "))))
            return 0;
        createModules(context, {.monitorHost = FMonitorModule::hostFromArguments(arguments)});
    } catch (...) {
        context.reportFailure(std::current_exception());
    }
    return context.run();
}
