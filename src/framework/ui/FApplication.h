#pragma once

#include "framework/core/FCallQueue.h"
#include "framework/core/FThreadedModule.h"
#include "framework/graphics/FFrameSource.h"
#include "framework/ui/CountdownTimer.h"
#include "framework/ui/FPausableList.h"
#include "framework/ui/FPointerEvent.h"
#include "framework/ui/FSoundRing.h"
#include "framework/ui/screen/FUiFactory.h"

#include <map>
#include <optional>
#include <vector>

class FCursor;
class FInputListener;
class FNetworkListener;
class FPixmap;

/// The base of the game's application object. Its thread runs the game: input arrives there as jobs, and the current
/// screen is updated there every millisecond. On the main thread it fills the frames with that screen's widgets.
///
/// The scene lock keeps the two threads apart. This one holds it for every job and update, and lets go of it only
/// to build a screen and to wait for the main thread. What a job changes in the widgets waits in the call queue,
/// which the main thread replays after the job's batch, before the next input and before the next frame. So a frame
/// shows all of a job's changes or none, and input never meets a button that the game has already disabled.
///
/// The network's events come here too, from whichever thread raised them, and go on as jobs.
///
/// A screen lives for one visit. It is destroyed on the main thread, while this one waits, as soon as the next has
/// taken its place; whatever was still meant for it is dropped.
class FApplication : public FThreadedModule, private FFrameSource {
public:
    FApplication();
    ~FApplication() override;

    /// Any thread may ask for these; they are done as jobs. Input rests from now until the screen is up.
    /// Asking for the current screen changes nothing.
    void showScreen(FScreenId id);
    void quit();

    /// The rest is for the application thread, or for whoever holds the scene lock.
    /// Takes a screen from the cache of screens, or builds it ahead of showing it. A screen that is built empties the
    /// cache (`FScreen::clearScreenCache`) before it is kept there, so only the newest is kept.
    FHandle<FScreen> getScreen(FScreenId id);
    /// Lets go of every screen in the cache; the current one lives on until it is replaced.
    void clearScreenCache() { m_screenCache.clear(); }
    /// Null until the first screen is shown.
    FScreen* currentScreen() const { return m_current.screen.get(); }
    std::optional<int> currentScreenId() const;
    bool isInputEnabled() const { return m_screensAskedFor == 0 && m_updatesUntilInput == 0; }
    /// Whether the window has the user's attention.
    bool isActive() const { return m_active; }
    /// Besides the current screen, it hears the network's events on this thread; null for none. It must outlive its
    /// place here.
    void setNetworkTarget(FNetworkListener* target) { m_networkTarget = target; }

    /// `makeEffect` does this for what it makes.
    void addPausableTimer(FWatched<FGraphSceneObjectBase> object) { m_pausables.add(std::move(object)); }
    void setTimersPaused(bool paused) { m_pausables.setPaused(paused); }
    void addCountdownTimer(CountdownTimer& timer) { m_countdowns.emplace_back(timer); }

    /// The default is the cursor of widgets that have none of their own.
    const FHandle<FCursor>& getDefaultCursor(int pointer) const { return m_defaultCursors.at(pointer); }
    void setDefaultCursor(int pointer, FHandle<FCursor> cursor) { m_defaultCursors.at(pointer) = std::move(cursor); }
    void showCursor(int pointer, const FHandle<FCursor>& cursor) const;

    FSoundRing& soundRing() { return m_soundRing; }
    FCallQueue& getCallQueue() { return m_callQueue; }
    /// Returns when the queued changes have been made. There is seldom a need: that happens after each batch of jobs.
    void flushCallQueue();

    bool tryFinish(int milliseconds) override;

protected:
    /// Hooks of the application thread. `onStart` is the place to show the first screen.
    virtual void onStart() {}
    virtual void onStop() {}
    virtual void onUpdate(int /*elapsedMs*/) {}
    /// These tell the current screen.
    virtual void onActivate(bool active);
    virtual void onSuspend();
    virtual void onResume();
    /// The user has asked to close the window.
    virtual void onClose() { onQuit(); }
    /// Ends the main loop.
    virtual void onQuit();

private:
    class Input;
    class Network;

    struct Visit {
        int id = 0;
        FHandle<FScreen> screen;
    };

    void startHook() final;
    void stopHook() final { onStop(); }
    void update(int elapsedMs) final;
    void execute(const Job& job) final;
    void afterWork() final { flushCallQueue(); }

    void setRenderer(FHandle<FRenderer> renderer) final { m_renderer = std::move(renderer); }
    void updateFrame() final;
    void drawFrame() final;

    void createDefaultCursors();
    void activateScreen(FScreenId id);
    /// Decodes, on several threads, the pictures that the screen's first frame will draw and that are not decoded yet,
    /// and the fonts' atlases with them.
    void decodePicturesOf(FScreen& screen, const std::vector<FHandle<FPixmap>>& atlases);
    void swapScreen(Visit next);
    void updateScreen(FScreen& screen, int elapsedMs);
    /// Once a frame: gives the heap's free room back if the resident memory has grown by much since that was last done.
    void returnFreeHeapIfGrown();
    /// Has the main thread replay the queue and then run `then` as its owner, and waits for that.
    void replayOnMainThread(const std::function<void()>& then = {});

    FCallQueue m_callQueue;
    FPausableList m_pausables;
    FSoundRing m_soundRing;
    std::array<FHandle<FCursor>, k_pointerCount> m_defaultCursors;
    std::vector<FWatched<CountdownTimer>> m_countdowns;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<Network> m_network;
    FNetworkListener* m_networkTarget = nullptr;

    std::map<int, FHandle<FScreen>> m_screenCache;
    Visit m_current;
    std::atomic<int> m_screensAskedFor = 0;
    int m_updatesUntilInput = 0;
    bool m_currentWasDrawn = false;
    bool m_active = true;
    std::atomic<int> m_framesDrawn = 0;
    int m_framesWeighed = 0;
    /// The least resident since the heap's room was last given back.
    std::int64_t m_residentSinceReturn = 0;

    /// Main thread only.
    FHandle<FRenderer> m_renderer;
    std::optional<std::int64_t> m_lastFrameTime;
};
