#pragma once

#include "framework/core/FThreadedModule.h"
#include "platform/Window.h"

#include <vector>

/// What the main loop tells the modules that live on the main thread.
class FMainLoopListener {
public:
    virtual void onWindowEvent(const platform::WindowEvent& /*event*/) {}
    /// Just before `onPaint`, once the events of the pass have been told: for a listener that hands them on to another
    /// thread, to see them handled in time for the frame.
    virtual void onFrameDue() {}
    /// Time for a frame: never sooner than 12 ms after the last, and never while the window is minimised.
    virtual void onPaint() {}
    /// The end of a pass of the loop.
    virtual void onEventsPumped(int /*elapsedMs*/) {}

protected:
    ~FMainLoopListener() = default;
};

/// The main loop. Its thread is the main thread: a job posted here runs where the window and the device live.
class FProcessModule final : public FThreadedModule {
public:
    FProcessModule();

    /// Main thread only. The listener is heard for as long as `owner` lives.
    void addListener(FMainLoopListener& listener, const FCallTarget& owner);

    /// One pass of the loop. False once the program should end.
    bool run();
    /// Any thread may ask.
    void quit();
    bool isQuitting() const { return m_quitting; }

    void startStepOne() override;
    void stop() override { closeQueue(); }

private:
    struct Listener {
        FMainLoopListener* listener;
        FLifeWatch owner;
    };

    void update(int elapsedMs) override;
    template <class Call>
    void notify(Call call);

    std::vector<Listener> m_listeners;
    std::int64_t m_lastPaint;
    std::atomic<bool> m_quitting = false;
};
