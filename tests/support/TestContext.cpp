#include "support/TestContext.h"

#include "framework/core/FProcessModule.h"
#include "framework/core/FRandomModule.h"
#include "framework/core/FThreadPoolModule.h"

namespace {

platform::Platform makePlatform(const std::string& home, const TestContext::Options& options)
{
    platform::Platform made = platform::makeHeadlessPlatform(home);
    if (options.threading == Threading::k_threads)
        made.clock = std::make_unique<platform::SystemClock>();
    if (options.preparePlatform)
        options.preparePlatform(made);
    return made;
}

} // namespace

TestContext::TestContext(const Options& options)
    : FContext(makePlatform(path(), options), {"Valuvio 2010", "VLVOOnline"}, options.threading)
{
    addModule<FThreadPoolModule>();
    addModule<FProcessModule>();
    addModule<FRandomModule>(options.seed);
    addModule<FFileModule>();
}

void TestContext::advance(int milliseconds, int stepMs)
{
    auto& clock = dynamic_cast<platform::ManualClock&>(*platform().clock);
    for (int left = milliseconds; left > 0; left -= stepMs) {
        clock.advance(std::min(left, stepMs));
        step();
    }
}

void TestContext::addFile(std::string name, ByteView content)
{
    service<FFileModule>().mount(makeMemoryFile(std::move(name), toBytes(content)));
}

platform::HeadlessWindow& TestContext::headlessWindow() const
{
    return dynamic_cast<platform::HeadlessWindow&>(window());
}

platform::HeadlessDesktop& TestContext::headlessDesktop() const
{
    return dynamic_cast<platform::HeadlessDesktop&>(desktop());
}
