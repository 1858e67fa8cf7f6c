#include "framework/core/FProcessModule.h"

#include "framework/core/FContext.h"

namespace {

constexpr int k_periodMs = 1;
/// While the window is minimised nothing is drawn, and the loop only has to notice the window coming back.
constexpr int k_minimizedPeriodMs = 50;
constexpr int k_shortestFrameMs = 12;
constexpr int k_eventsPerPass = 64;

} // namespace

FProcessModule::FProcessModule() : FThreadedModule(ModuleLevel::k_process, k_periodMs), m_lastPaint(context().now())
{
    provide(*this);
}

void FProcessModule::startStepOne()
{
    adoptCurrentThread();
    requestUpdate();
}

void FProcessModule::addListener(FMainLoopListener& listener, const FCallTarget& owner)
{
    m_listeners.push_back({&listener, owner.lifeWatch()});
}

bool FProcessModule::run()
{
    if (!m_quitting)
        runPass();
    return !m_quitting;
}

void FProcessModule::quit()
{
    m_quitting = true;
}

template <class Call>
void FProcessModule::notify(Call call)
{
    for (std::size_t index = 0; index < m_listeners.size(); ++index) // A listener may add another.
        if (m_listeners[index].owner.isAlive())
            call(*m_listeners[index].listener);
}

void FProcessModule::update(int elapsedMs)
{
    requestUpdate();

    platform::Window& window = context().window();
    for (int count = 0; count < k_eventsPerPass; ++count) {
        const auto event = window.pollEvent();
        if (!event)
            break;
        notify([&](FMainLoopListener& listener) { listener.onWindowEvent(*event); });
    }

    setUpdatePeriod(window.isMinimized() ? k_minimizedPeriodMs : k_periodMs);
    if (const std::int64_t now = context().now(); now - m_lastPaint > k_shortestFrameMs && !window.isMinimized()) {
        m_lastPaint = now;
        notify([](FMainLoopListener& listener) { listener.onFrameDue(); });
        notify([](FMainLoopListener& listener) { listener.onPaint(); });
    }
    notify([elapsedMs](FMainLoopListener& listener) { listener.onEventsPumped(elapsedMs); });
}
