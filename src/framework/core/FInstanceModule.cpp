#include "framework/core/FInstanceModule.h"

#include "framework/core/FContext.h"
#include "framework/core/FDebug.h"
#include "framework/core/FLog.h"

namespace {

constexpr int k_tries = 5;
constexpr std::chrono::milliseconds k_pauseBetweenTries{200};
constexpr int k_pollPeriodMs = 100;

} // namespace

FInstanceModule::FInstanceModule() : FModule(ModuleLevel::k_process) {}

bool FInstanceModule::claim(const std::string& commandLine)
{
    // An instance that does not answer may be on its way out.
    for (int attempt = 0; attempt < k_tries; ++attempt) {
        const auto outcome = m_instance.claim(context().desktop().applicationDataFolder(), commandLine);
        if (outcome != platform::SingleInstance::k_noAnswer)
            return outcome == platform::SingleInstance::k_first;
        std::this_thread::sleep_for(k_pauseBetweenTries);
    }
    FDebug::Failure(FMessage::k_otherInstance).raiseText(context().product().internalName);
}

void FInstanceModule::startHook()
{
    FProcessModule& process = service<FProcessModule>();
    process.addListener(*this, *this);
    // A start while this one closes would be taken over by a game about to end, and lost: it waits instead.
    m_instance.answer([&process] { return !process.isQuitting(); });
}

void FInstanceModule::stopHook()
{
    m_instance.stopAnswering();
}

void FInstanceModule::onEventsPumped(int elapsedMs)
{
    m_sincePollMs += elapsedMs;
    if (m_sincePollMs < k_pollPeriodMs)
        return;
    m_sincePollMs = 0;
    if (const auto commandLine = m_instance.poll()) {
        frameworkLog.write("Started again with \"{}\"", *commandLine);
        if (context().window().isOpen())
            context().window().bringToFront();
    }
}
