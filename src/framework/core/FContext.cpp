#include "framework/core/FContext.h"

#include "framework/core/FDebug.h"
#include "framework/core/FLog.h"
#include "framework/core/FProcessModule.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace {

/// A module gets five seconds to stop.
constexpr int k_finishPolls = 2500;
constexpr int k_finishPollMs = 2;

std::atomic<FContext*> currentContext = nullptr;

std::string describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown exception";
    }
}

} // namespace

FContext::FContext(platform::Platform platform, FProductInfo product, Threading threading)
    : m_platform(std::move(platform)), m_product(std::move(product)), m_threading(threading)
{
    FDebug::check(!currentContext, "There is a context already");
    currentContext = this;
    if (const auto& refusal = m_platform.preferences->refusal())
        frameworkLog.writeLine(*refusal);
    FMessageTable::setLanguage(detectLanguage(m_platform));
}

FContext::~FContext()
{
    stopModules();
    currentContext = nullptr;
}

template <class Function>
void FContext::guarded(Function function)
{
    try {
        function();
    } catch (...) {
        reportFailure(std::current_exception());
    }
}

void FContext::startModules()
{
    const auto levelOf = [](const Entry& entry) { return entry.module->level(); };
    std::ranges::stable_sort(m_modules, {}, levelOf);

    for (auto first = m_modules.begin(); first != m_modules.end();) {
        const auto last = std::ranges::upper_bound(first, m_modules.end(), levelOf(*first), {}, levelOf);
        std::vector<FModule*> started;
        for (; first != last && !hasFailed(); ++first) {
            if (first->started)
                continue;
            first->module->startStepOne();
            first->started = true;
            started.push_back(first->module.get());
        }
        if (hasFailed())
            return;
        for (FModule* module : started)
            module->startStepTwo();
    }
}

void FContext::step()
{
    for (const Entry& entry : m_modules)
        if (entry.started)
            entry.module->step();
}

int FContext::run()
{
    guarded([this] {
        startModules();
        while (!hasFailed() && service<FProcessModule>().run()) {
        }
    });
    stopModules();
    if (!hasFailed())
        return 0;
    window().close();
    desktop().showError(m_product.displayName, shownFailureText());
    return 1;
}

void FContext::stopModules()
{
    std::ranges::stable_sort(m_modules, {}, [](const Entry& entry) { return entry.module->level(); });
    while (!m_modules.empty())
        stopHighestLevel();
}

void FContext::stopHighestLevel()
{
    const ModuleLevel level = m_modules.back().module->level();
    const auto isOfLevel = [level](const Entry& entry) { return entry.module->level() == level; };
    const std::span members(std::ranges::find_if(m_modules, isOfLevel), m_modules.end());

    for (const Entry& member : members)
        if (member.started)
            guarded([&] { member.module->stop(); });

    const auto hasFinished = [](const Entry& entry) {
        return !entry.started || entry.module->tryFinish(k_finishPollMs);
    };
    for (int poll = 0; !std::ranges::all_of(members, hasFinished); ++poll) {
        if (poll == k_finishPolls) {
            frameworkLog.write("A module of level {} did not stop", static_cast<int>(level));
            m_stuck = true;
            break;
        }
        serveWaitingThreads();
    }

    while (!m_modules.empty() && isOfLevel(m_modules.back())) {
        std::unique_ptr<FModule> module = std::move(m_modules.back().module);
        m_modules.pop_back();
        // A thread that still runs may use any module, so from then on they are left to the end of the process.
        if (m_stuck)
            static_cast<void>(module.release()); // NOLINT(bugprone-unused-return-value)
    }
}

void FContext::serveWaitingThreads()
{
    auto* process = findService<FProcessModule>();
    if (!process)
        return;
    if (hasFailed())
        process->closeQueue();
    else
        guarded([process] { process->runQueuedJobs(); });
}

void FContext::reportFailure(const std::exception_ptr& failure)
{
    const std::lock_guard lock(m_failureMutex);
    if (m_failed)
        return;
    m_failureText = describe(failure);
    m_failed = true;
    fmt::print(stderr, "{}: {}\n", m_product.displayName, m_failureText);
    // A failure of the framework says what failed and what to do; any other, such as memory running out, means
    // nothing to a player, who is given the system error's text while the detail stays in the log.
    try {
        std::rethrow_exception(failure);
    } catch (const FDebug::LoomcraftException& framework) {
        m_shownText = framework.forPlayer();
    } catch (...) {
        m_shownText = FMessageTable::text(FMessage::k_systemError);
    }
}

std::string FContext::failureText() const
{
    const std::lock_guard lock(m_failureMutex);
    return m_failureText;
}

std::string FContext::shownFailureText() const
{
    const std::lock_guard lock(m_failureMutex);
    return m_shownText;
}

FContext* findContext()
{
    return currentContext;
}

FContext& context()
{
    FContext* found = findContext();
    FDebug::check(found, "There is no context");
    return *found;
}
