#include "framework/ui/FApplication.h"

#include "framework/core/FContext.h"
#include "framework/core/FMemoryManager.h"
#include "framework/core/FThread.h"
#include "framework/core/FThreadPoolModule.h"
#include "framework/graphics/FGraphModule.h"
#include "framework/media/FCursor.h"
#include "framework/media/FFont.h"
#include "framework/media/FPixmap.h"
#include "framework/net/AvatarItem.h"
#include "framework/net/FHttpRequest.h"
#include "framework/net/FMonitorModule.h"
#include "framework/ui/FInputModule.h"
#include "framework/ui/screen/FScreen.h"
#include "framework/ui/screen/FScreenModule.h"
#include "platform/Process.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int k_updatePeriodMs = 1;
/// While the window is minimised the game is paused and nothing is shown, so the screen is updated less often.
constexpr int k_suspendedPeriodMs = 50;
/// How long a frame waits for the application thread to take what the player did just before it. The thread takes it
/// within a fraction of that unless it is busy, as with building a screen, and a frame is not held up for that.
constexpr int k_inputAwaitedMs = 4;
/// So that what was pressed while a screen loaded does not land on it.
constexpr int k_updatesWithoutInput = 2;
/// A gap between two updates, or two frames, in which the game was not running counts for nothing: the games' clocks,
/// the timers and the animations go on from where they were rather than jump to their end.
int playedTime(int elapsedMs)
{
    return elapsedMs > platform::k_stoppedGapMs ? 0 : elapsedMs;
}

/// Textures made as the pictures are decoded are held beside those of the screen before, which may stay until the new
/// screen's first frame begins, and would raise the peak of memory. So they are made then only while the device holds
/// not much more than every screen shares: the loading screen's picture, the fonts and the cursors.
constexpr std::int64_t k_sharedVideoMemory = std::int64_t{20} << 20;

/// While a screen is up, the frames that allocate much for a moment, and the pictures first drawn late, which let
/// their pixels go once their textures are made, leave room in the heap that it would keep resident. It is given back
/// whenever the resident memory has grown by this much since that was last done.
constexpr std::int64_t k_residentGrowthToReturn = std::int64_t{8} << 20;

/// Decodes the pictures on this thread and on a few borrowed from the pool, and makes their textures beside that
/// where the device can. A picture that fails is left as it was, so that its first use fails as it would have without
/// this.
void decodeTogether(const std::vector<FHandle<FPixmap>>& pictures)
{
    FGraphModule* graphics =
        FMemoryManager::figures().videoMemory <= k_sharedVideoMemory ? findService<FGraphModule>() : nullptr;
    forEachTogether(pictures.size(), [&](std::size_t i) {
        FPixmap& picture = pictures[i]->rootPixmap();
        if (graphics)
            graphics->prepareTexture(picture);
    });
}

} // namespace

/// Turns what the main thread reports into jobs of the application thread.
class FApplication::Input final : public FInputListener {
public:
    explicit Input(FApplication& application) : m_application(application) {}

    void onPointerMove(int pointer, FPoint position) override
    {
        const FPointerEvent event{.position = position, .pointer = pointer};
        m_application.postJobReplacing(pointer, forScreen(&FScreen::onPointerMove, event));
    }
    void onPointerStill(int pointer, FPoint position) override
    {
        // Its own key: it must not take the place of a move still waiting, which the screen itself hears of.
        const FPointerEvent event{.position = position, .pointer = pointer, .still = true};
        m_application.postJobReplacing(k_pointerCount + pointer, forScreen(&FScreen::onPointerStill, event));
    }
    void onPointerDown(int pointer, PointerButton button, FPoint position, bool doubleClick) override
    {
        const FPointerEvent event{position, button, pointer, false, doubleClick};
        m_application.postJob(forScreen(&FScreen::dispatchPointerDown, event));
    }
    void onPointerUp(int pointer, PointerButton button, FPoint position) override
    {
        m_application.postJob(forScreen(&FScreen::onPointerUp, FPointerEvent{position, button, pointer}));
    }
    void onPointerLeave(int pointer) override
    {
        m_application.postJob(forScreen(&FScreen::onPointerLeaveChecked, pointer));
    }

    void onKeyDown(KeyCode key) override { m_application.postJob(forScreen(&FScreen::dispatchKeyDown, key)); }
    void onKeyRepeat(KeyCode key) override { m_application.postJob(forScreen(&FScreen::dispatchKeyRepeat, key)); }
    void onKeyUp(KeyCode key) override { m_application.postJob(forScreen(&FScreen::dispatchKeyUp, key)); }

    void onActivate(bool active) override
    {
        m_application.postJob([this, active] {
            m_application.m_active = active;
            m_application.onActivate(active);
        });
    }
    void onSuspend() override { post(&FApplication::onSuspend); }
    void onResume() override
    {
        // No frames are drawn meanwhile, and that time must not come all at once.
        m_application.m_lastFrameTime.reset();
        post(&FApplication::onResume);
    }
    void onClose() override { post(&FApplication::onClose); }
    void awaitHandled() override { m_application.awaitJobsPosted(k_inputAwaitedMs, service<FProcessModule>()); }

private:
    void post(void (FApplication::*hook)()) { m_application.postJob(makeDelegate(m_application, hook)); }

    template <class Handler, class Argument>
    Job forScreen(Handler handler, Argument argument)
    {
        return [&application = m_application, handler, argument] {
            application.flushCallQueue();
            if (application.currentScreen() && application.isInputEnabled())
                (application.currentScreen()->*handler)(argument);
        };
    }

    FApplication& m_application;
};

/// Turns the network's events into jobs of the application thread, which tell the target and the current screen. A
/// job holds its request, and a copy of what the event gave, until it has run.
class FApplication::Network final : public FNetworkListener {
public:
    explicit Network(FApplication& application) : m_application(application) {}

    void onError(FHttpRequest& request, int code) override
    {
        post(request, [code](FNetworkListener& listener, FHttpRequest& held) { listener.onError(held, code); });
    }
    void onRequestSent(FHttpRequest& request) override { post(request, &FNetworkListener::onRequestSent); }
    void onResponseData(FHttpRequest& request, std::string_view body) override
    {
        post(request, [body = std::string(body)](FNetworkListener& listener, FHttpRequest& held) {
            listener.onResponseData(held, body);
        });
    }
    void onResponseStored(FHttpRequest& request, std::string_view name) override
    {
        post(request, [name = std::string(name)](FNetworkListener& listener, FHttpRequest& held) {
            listener.onResponseStored(held, name);
        });
    }
    void onPostSent(FHttpRequest& request) override { post(request, &FNetworkListener::onPostSent); }
    void onCompleted(FHttpRequest& request) override { post(request, &FNetworkListener::onCompleted); }
    void onAvatarItem(int first, int second, const AvatarItem& item) override
    {
        tell([first, second, item](FNetworkListener& listener) { listener.onAvatarItem(first, second, item); });
    }

private:
    using Event = std::function<void(FNetworkListener&, FHttpRequest&)>;

    void post(FHttpRequest& request, Event event)
    {
        // Requests are the network module's, which holds each by a counted handle.
        std::shared_ptr<FHttpRequest> held = request.weak_from_this().lock();
        if (!held)
            return;
        tell(
            [held = std::move(held), event = std::move(event)](FNetworkListener& listener) { event(listener, *held); });
    }

    void tell(std::function<void(FNetworkListener&)> event)
    {
        m_application.postJob([&application = m_application, event = std::move(event)] {
            if (application.m_networkTarget)
                event(*application.m_networkTarget);
            if (FScreen* screen = application.currentScreen())
                event(*screen);
        });
    }

    FApplication& m_application;
};

FApplication::FApplication()
    : FThreadedModule(ModuleLevel::k_application, k_updatePeriodMs),
      m_input(std::make_unique<Input>(*this)),
      m_network(std::make_unique<Network>(*this))
{
    provide<FApplication>(*this);
    provide<FFrameSource>(*this);
    provide<FInputListener>(*m_input);
    provide<FNetworkListener>(*m_network);
    provide(m_callQueue);
}

FApplication::~FApplication() = default;

void FApplication::startHook()
{
    createDefaultCursors();
    requestUpdate();
    onStart();
}

bool FApplication::tryFinish(int milliseconds)
{
    if (!FThreadedModule::tryFinish(milliseconds))
        return false;
    // Here rather than in the destructor, so that the screens still find the whole application, also after a failure.
    const FCallQueue::Ownership ownership(m_callQueue);
    m_callQueue.discardPendingCalls();
    clearScreenCache();
    std::exchange(m_current, {});
    return true;
}

void FApplication::execute(const Job& job)
{
    const std::lock_guard lock(m_callQueue.sceneLock());
    job();
}

void FApplication::update(int elapsedMs)
{
    elapsedMs = playedTime(elapsedMs);
    requestUpdate();
    if (FScreen* screen = currentScreen())
        updateScreen(*screen, elapsedMs);
    onUpdate(elapsedMs);

    std::erase_if(m_countdowns, [](const FWatched<CountdownTimer>& timer) { return !timer; });
    for (const FWatched<CountdownTimer>& timer : std::vector(m_countdowns)) {
        if (timer)
            timer->tick(elapsedMs);
    }
}

void FApplication::updateScreen(FScreen& screen, int elapsedMs)
{
    // The time that it took to build the screen is not the screen's.
    if (m_updatesUntilInput == k_updatesWithoutInput)
        elapsedMs = 0;
    if (m_updatesUntilInput > 0) {
        --m_updatesUntilInput;
        if (auto* input = findService<FInputModule>(); input && m_updatesUntilInput == 0)
            input->refreshPointer();
    }
    if (m_currentWasDrawn && !screen.m_shown) {
        // Its first frame has made the textures that its pictures' pixels were let go for, and freed those of the
        // screen before: room that the heap would otherwise keep resident for as long as the screen is up.
        platform::returnFreeHeap();
        m_residentSinceReturn = platform::residentBytes();
        m_framesWeighed = m_framesDrawn;
        screen.onShown();
        screen.m_shown = true;
    } else if (screen.m_shown) {
        returnFreeHeapIfGrown();
    }
    screen.onUpdate(elapsedMs);
}

void FApplication::returnFreeHeapIfGrown()
{
    const int frames = m_framesDrawn;
    if (std::exchange(m_framesWeighed, frames) == frames)
        return;
    const std::int64_t resident = platform::residentBytes();
    m_residentSinceReturn = std::min(m_residentSinceReturn, resident);
    if (resident - m_residentSinceReturn >= k_residentGrowthToReturn) {
        platform::returnFreeHeap();
        m_residentSinceReturn = platform::residentBytes();
    }
}

void FApplication::showScreen(FScreenId id)
{
    ++m_screensAskedFor;
    postJob([this, id] {
        activateScreen(id);
        --m_screensAskedFor;
    });
}

FHandle<FScreen> FApplication::getScreen(FScreenId id)
{
    if (const auto cached = m_screenCache.find(id.value); cached != m_screenCache.end())
        return cached->second;

    FHandle<FScreen> screen;
    {
        // Frames go on while the screen is built: nothing else knows of it yet. What it asks of the main thread
        // meanwhile waits until it is whole, since this thread goes on working on the same objects.
        const FCallQueue::Hold hold(m_callQueue);
        const FSceneLock::Released released(m_callQueue.sceneLock());
        screen = service<FScreenModule>().factory().createScreen(id);
    }
    screen->clearScreenCache();
    m_screenCache.emplace(id.value, screen);
    return screen;
}

std::optional<int> FApplication::currentScreenId() const
{
    return m_current.screen ? std::optional(m_current.id) : std::nullopt;
}

void FApplication::activateScreen(FScreenId id)
{
    // The fonts that the screen lays out as it is made leave their pictures to be decoded with the others.
    std::vector<FHandle<FPixmap>> atlases;
    FHandle<FScreen> screen;
    FRenderer blind;
    {
        const FFont::AtlasGathering gathering(atlases);
        screen = getScreen(id);
        if (screen == m_current.screen)
            return;

        // Before the new screen is primed, so that what the old one stops is its own and not what the new one starts.
        if (m_current.screen)
            m_current.screen->resetInputState();
        screen->onPrime();
        // A frame that draws nothing loads what the first real one will need.
        blind.beginFrame(k_screenSize);
        screen->update(blind, 0);
    }
    if (findService<FThreadPoolModule>())
        decodePicturesOf(*screen, atlases);
    screen->draw(blind);

    m_updatesUntilInput = k_updatesWithoutInput;
    replayOnMainThread([&] { swapScreen({id.value, screen}); });
}

void FApplication::decodePicturesOf(FScreen& screen, const std::vector<FHandle<FPixmap>>& atlases)
{
    std::vector<FHandle<FPixmap>> unloaded;
    FRenderer gathering(unloaded);
    gathering.beginFrame(k_screenSize);
    screen.draw(gathering);
    // Last, so that they fill in beside the larger pictures.
    unloaded.insert(unloaded.end(), atlases.begin(), atlases.end());
    if (!unloaded.empty()) {
        // The current screen goes on drawing meanwhile: pictures guard their own loading.
        const FSceneLock::Released released(m_callQueue.sceneLock());
        // The screen before has gone, but its textures wait for the next frame to be freed, which a stepped context
        // draws only once this screen is built. And the heap keeps the room that it freed resident, in blocks mostly
        // smaller than the coming pictures and their textures, which would take new room beside it.
        if (auto* graphics = findService<FGraphModule>())
            graphics->releaseTexturesAside();
        platform::returnFreeHeap();
        decodeTogether(unloaded);
    }
}

void FApplication::swapScreen(Visit next)
{
    if (m_current.screen)
        m_current.screen->onLeave();
    std::exchange(m_current, std::move(next));
    m_currentWasDrawn = false;
    m_lastFrameTime.reset();

    FScreen& screen = *m_current.screen;
    screen.setThreadSafe();
    screen.buildOnce();
    if (auto* monitor = findService<FMonitorModule>()) {
        monitor->clearWidgets();
        screen.attachToMonitor();
    }
    if (auto* graphics = findService<FGraphModule>())
        graphics->setReady();
}

void FApplication::flushCallQueue()
{
    if (m_callQueue.hasPendingCalls() && !m_callQueue.isOwner())
        replayOnMainThread();
}

void FApplication::replayOnMainThread(const std::function<void()>& then)
{
    const FSceneLock::Released released(m_callQueue.sceneLock());
    service<FProcessModule>().postJobAndWait([&] {
        const FCallQueue::Ownership ownership(m_callQueue);
        m_callQueue.replay();
        if (then)
            then();
    });
}

void FApplication::updateFrame()
{
    // A timer that the game has stopped must not fire just because the frame came before the replay.
    m_callQueue.replay();

    const std::int64_t now = context().now();
    const int elapsedMs =
        playedTime(platform::millisecondsBetween(std::exchange(m_lastFrameTime, now).value_or(now), now));
    if (FScreen* screen = currentScreen(); screen && m_renderer)
        screen->update(*m_renderer, elapsedMs);
}

void FApplication::drawFrame()
{
    if (FScreen* screen = currentScreen(); screen && m_renderer) {
        screen->draw(*m_renderer);
        m_currentWasDrawn = true;
        ++m_framesDrawn;
    }
}

void FApplication::createDefaultCursors()
{
    for (FHandle<FCursor>& cursor : m_defaultCursors)
        cursor = FCursor::createDefault();
}

void FApplication::showCursor(int pointer, const FHandle<FCursor>& cursor) const
{
    if (auto* input = findService<FInputModule>())
        input->setCursor(pointer, cursor ? cursor : getDefaultCursor(pointer));
}

void FApplication::quit()
{
    postJob([this] { onQuit(); });
}

void FApplication::onActivate(bool active)
{
    if (active && currentScreen())
        currentScreen()->onActivate();
}

void FApplication::onSuspend()
{
    setUpdatePeriod(k_suspendedPeriodMs);
    if (currentScreen())
        currentScreen()->onSuspend();
}

void FApplication::onResume()
{
    setUpdatePeriod(k_updatePeriodMs);
    if (currentScreen())
        currentScreen()->onResume();
}

void FApplication::onQuit()
{
    service<FProcessModule>().quit();
}
