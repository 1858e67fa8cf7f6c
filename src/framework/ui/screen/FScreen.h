#pragma once

#include "framework/net/FNetworkListener.h"
#include "framework/ui/screen/FView.h"
#include "framework/ui/widgets/FWidgetContainer.h"

#include <atomic>
#include <bitset>

/// The root widget of one visit to a screen. It keeps the keyboard focus, the pointer captures and the views, and
/// has the hooks through which the application tells it what happens.
///
/// A visit goes: constructor, `onPrime`, `onBuild` (as it becomes current), `onShown` (after its first frame),
/// `onUpdate` and input for as long as it lasts, `resetInputState` (as the next screen is asked for: a screen stops its
/// effects and takes no more input there), `onLeave`, destructor.
///
/// The network's events reach the current screen on the application thread, through the operations of
/// `FNetworkListener`, which do nothing unless a screen has a use for them.
class FScreen : public FWidgetContainer, public FNetworkListener {
public:
    FScreen();
    ~FScreen() override { m_asScreen = nullptr; }

    /// Hooks of the application thread.
    virtual void onPrime() {}
    virtual void onShown() {}
    virtual void onUpdate(int /*elapsedMs*/) {}
    virtual void onActivate() {}
    virtual void onSuspend() {}
    virtual void onResume() {}
    /// The application is closing: the last chance to settle what the screen has under way before it is saved.
    virtual void onQuit() {}
    /// Another screen is taking its place. Like `onBuild`, this runs on the main thread.
    virtual void onLeave() {}
    bool isShown() const { return m_shown; }

    /// Keys go to the widget that has the focus, or to the screen's own handlers when no visible one has.
    void dispatchKeyDown(KeyCode key);
    void dispatchKeyRepeat(KeyCode key);
    void dispatchKeyUp(KeyCode key);

    /// A press as the pointer gives it, before it is the screen's own. The second press of a double click is dropped
    /// when what the press before it reached is no longer under the pointer, or when that was a button and a page, a
    /// box or a button has come or gone since: it would land where the player did not aim. A button that takes every
    /// press, as an arrow that steps, is spared the second test.
    void dispatchPointerDown(const FPointerEvent& event);
    /// The innermost widget that a press there reaches when nothing holds the pointer; none off the screen.
    FWidget* widgetAt(FPoint position);
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onPointerLeave(int pointer) override;
    /// A pointer that has not moved, told again after a frame. Only the widgets that it now meets or leaves hear of
    /// it; the screen's own handlers, which follow what the pointer does, do not.
    void onPointerStill(const FPointerEvent& event);
    /// The pointer has left the window.
    virtual void onPointerLeaveChecked(int pointer) { onPointerLeave(pointer); }

    /// Null gives the focus to the screen itself.
    void setFocus(const FWatched<FWidget>& widget);
    FWidget* getFocus() const { return m_focus.get(); }
    void setCapture(int pointer, FWatched<FWidget> widget) { m_captures.at(pointer) = std::move(widget); }
    FWidget* getCapture(int pointer) const { return m_captures.at(pointer).get(); }
    /// Takes the focus and the captures from a widget and all that is in it.
    void forgetWidget(const FWidget& widget);
    /// A container or a button has been shown or hidden. The main thread tells it too, as it runs effects.
    void noteLayoutChange() { ++m_layoutChanges; }

    /// An index that the table does not have is a failure.
    const FView& getView(int index) const;
    int getViewCount() const { return static_cast<int>(m_views.size()); }
    const FView& getCurrentView() const { return m_currentView; }
    void setView(int index) { setCurrentView(getView(index)); }
    void setCurrentView(const FView& view);
    FSize getReferenceSize() const { return m_referenceSize; }

    /// Adds the views and the widgets of a bank.
    void loadDescription(FBankReader& reader);
    /// Reads the texts of the screen's banks again. Binding classes fill it in.
    virtual void refreshBindings(int /*context*/) {}

    void playSound(const FHandle<FSample>& sound) override;
    virtual void stopSounds();
    /// Empties the application's cache of screens. The application does it for each screen that it builds, before
    /// it keeps that one there.
    virtual void clearScreenCache();

protected:
    /// Sees every key that goes down, whoever has the focus.
    virtual void onPreKeyDown(KeyCode /*key*/) {}
    virtual void onFocusChanged(FWidget& /*focus*/) {}

private:
    friend class FApplication;

    void loadViews(FBankReader& reader);
    FWidget& keyReceiver();
    bool navigate(KeyCode key);
    /// False when no widget holds the pointer.
    bool offerToCapture(void (FWidget::*handler)(const FPointerEvent&), const FPointerEvent& event);
    /// What a press of the primary button reached, and how many times the layout had changed by then.
    struct Press {
        FWatched<FWidget> target;
        int layout = 0;
    };

    bool m_shown = false;
    FWatched<FWidget> m_focus;
    std::array<FWatched<FWidget>, k_pointerCount> m_captures;
    std::bitset<k_pointerCount> m_inside;
    std::array<Press, k_pointerCount> m_presses;
    std::atomic<int> m_layoutChanges = 0;
    std::vector<FView> m_views;
    FView m_currentView;
    FSize m_referenceSize;
};
