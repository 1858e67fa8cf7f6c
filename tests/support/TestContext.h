#pragma once

#include "framework/core/FContext.h"
#include "framework/files/FFileModule.h"
#include "platform/HeadlessWindow.h"
#include "support/TemporaryFolder.h"

#include <functional>

/// A context on the headless platform, with the thread pool, main loop, seeded random source and an empty file
/// module already in it. Add the modules under test, then call `startModules`.
class TestContext : private TemporaryFolder, public FContext {
public:
    struct Options {
        /// With threads the clock is the real one.
        Threading threading = Threading::k_stepped;
        std::uint32_t seed = 1;
        /// A chance to swap devices before the context takes them.
        std::function<void(platform::Platform&)> preparePlatform;
    };

    TestContext() : TestContext(Options()) {}
    explicit TestContext(const Options& options);

    using FContext::run;

    /// Moves the manual clock on, stepping the modules after every `stepMs`.
    void advance(int milliseconds, int stepMs = 16);
    /// Adds a file to the game's data.
    void addFile(std::string name, ByteView content);
    void addFile(std::string name, std::string_view content) { addFile(std::move(name), asBytes(content)); }

    const TemporaryFolder& home() const { return *this; }
    platform::HeadlessWindow& headlessWindow() const;
    platform::HeadlessDesktop& headlessDesktop() const;
};
