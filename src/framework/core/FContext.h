#pragma once

#include "framework/core/FModule.h"
#include "platform/Platform.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct FProductInfo {
    std::string displayName;  ///< Shown in the title of the window and of error boxes.
    std::string internalName; ///< Names the archives and the user's folders.
};

enum class Threading {
    k_threads, ///< Threaded modules run on threads of their own.
    k_stepped, ///< No module has a thread; `FContext::step` runs them all, in order of level.
};

/// The root of a running program: the platform, the modules, and the failure that ends the run, if there is one.
/// There is one at a time; `context()` reaches it.
class FContext {
public:
    FContext(platform::Platform platform, FProductInfo product, Threading threading = Threading::k_threads);
    /// Stops the modules if that has not been done.
    ~FContext();
    FContext(const FContext&) = delete;
    FContext& operator=(const FContext&) = delete;

    const platform::Platform& platform() const { return m_platform; }
    platform::Window& window() const { return *m_platform.window; }
    platform::Desktop& desktop() const { return *m_platform.desktop; }
    platform::Preferences& preferences() const { return *m_platform.preferences; }
    /// Milliseconds since the program started.
    std::int64_t now() const { return m_platform.clock->now(); }

    const FProductInfo& product() const { return m_product; }
    bool isStepped() const { return m_threading == Threading::k_stepped; }

    template <class Module, class... Args>
    Module& addModule(Args&&... args)
    {
        auto module = std::make_unique<Module>(std::forward<Args>(args)...);
        Module& added = *module;
        m_modules.push_back({std::move(module)});
        return added;
    }

    /// Starts the modules that have not been started, lowest level first.
    void startModules();
    /// Stops and destroys the modules, highest level first.
    void stopModules();
    /// Steps every started module once. Failures are thrown to the caller.
    void step();

    /// Starts the modules, runs the main loop until it is asked to quit, stops them, and returns the exit code.
    int run();

    /// Runs the main thread's jobs, while it waits for a thread that may be waiting for one of them.
    void serveWaitingThreads();

    /// Ends the run because of an exception that reached the top of a thread. Only the first is reported.
    void reportFailure(const std::exception_ptr& failure);
    bool hasFailed() const { return m_failed; }
    /// The text of the first failure.
    std::string failureText() const;
    /// What the player is shown of it.
    std::string shownFailureText() const;

    /// Whether the graphics module draws the memory figures over the picture.
    std::atomic<bool> showStatistics = false;

    /// The text variant that banks are loaded with; -1 takes the first that a bank offers.
    static constexpr int k_bankLoadContext = -1;

private:
    struct Entry {
        std::unique_ptr<FModule> module;
        bool started = false;
    };

    void stopHighestLevel();
    template <class Function>
    void guarded(Function function);

    platform::Platform m_platform;
    FProductInfo m_product;
    Threading m_threading;
    std::vector<Entry> m_modules;
    bool m_stuck = false;

    mutable std::mutex m_failureMutex;
    std::atomic<bool> m_failed = false;
    std::string m_failureText;
    std::string m_shownText;
};

FContext& context();
/// Null in programs and tests that run without one.
FContext* findContext();
