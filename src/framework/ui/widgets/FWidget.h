#pragma once

#include "framework/core/FColor.h"
#include "framework/core/FDelegate.h"
#include "framework/core/FGraphSceneObjectBase.h"
#include "framework/ui/FPointerEvent.h"
#include "framework/ui/FWatched.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class FCursor;
class FSample;
class FScreen;
class FWidgetContainer;
class FBankReader;

/// The root of everything on a screen: a rectangle in its parent's coordinates that draws and takes input.
///
/// Two threads meet here, kept apart by the scene lock: the main thread updates and draws, the application thread
/// runs input and the game. Once a widget is on the current screen, setters called by the game are queued and take
/// effect, in order, after the running job; until then getters return the old value. While a screen is being built
/// or primed, and inside an update, setters act at once. The forms named `do...` and the setters of listeners and
/// cursors always act at once.
class FWidget : public FGraphSceneObjectBase {
public:
    using PointerListener = FDelegate<FWidget&, const FPointerEvent&>;

    ~FWidget() override;

    FRect getRect() const { return m_rect; }
    FPoint getPosition() const { return m_rect.topLeft(); }
    FPoint getCenter() const { return m_rect.center(); }
    FSize getSize() const { return m_rect.size(); }
    int getWidth() const { return m_rect.width(); }
    int getHeight() const { return m_rect.height(); }
    int getLeft() const { return m_rect.left; }
    int getTop() const { return m_rect.top; }
    int getRight() const { return m_rect.right; }
    int getBottom() const { return m_rect.bottom; }
    FPoint getBottomLeft() const { return {m_rect.left, m_rect.bottom}; }
    FPoint getTopRight() const { return {m_rect.right, m_rect.top}; }

    /// These move the widget and keep its size.
    void setPosition(FPoint topLeft);
    void setCenter(FPoint center);
    void setX(int left);
    void setY(int top);
    void setRight(int right);
    void setBottom(int bottom);
    void moveBy(FPoint distance);
    /// In the middle of what the parent shows when it is not scaled: its own size, from its content offset.
    void centerInParent();

    void setRect(const FRect& rect);
    /// These keep the top left corner.
    void setSize(FSize size);
    void setWidth(int width);
    void setHeight(int height);
    /// These move one edge and leave the others.
    void setLeftEdge(int left);
    void setTopEdge(int top);

    void doSetPosition(FPoint topLeft);
    void doSetCenter(FPoint center);
    void doSetRect(const FRect& rect);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    virtual void doSetVisible(bool visible) { m_visible = visible; }

    /// Colour and alpha are not handed down to children, but a container of alpha 0 is not drawn at all.
    FColor getColor() const { return m_color; }
    int getAlpha() const { return m_color.a; }
    void setColor(FColor color);
    void setAlpha(int alpha);
    virtual void doSetColor(FColor color) { m_color = color; }
    virtual void doSetAlpha(int alpha) { m_color = m_color.withAlpha(alpha); }

    /// In degrees. An image turns about its centre, a container about its pivot.
    float getRotation() const { return m_angle; }
    void setRotation(float degrees);

    /// A widget that is drawn just before this one.
    void setUnderlay(const FHandle<FWidget>& underlay);

    FWidgetContainer* getParent() const;
    /// The nearest screen at or above the widget, and the outermost, which keeps the focus and the captures.
    FScreen* getScreen() const;
    FScreen* getRoot() const;
    bool isWithin(const FWidget& ancestor) const;
    /// Within the ancestor, with it and every widget on the way up visible: what a player can see there.
    bool isShownWithin(const FWidget& ancestor) const;

    /// These do nothing to a widget without a parent.
    void bringToFront();
    void sendToBack();
    void placeBehind(const FWatched<FWidget>& sibling);
    /// Null takes the widget out of the tree.
    void reparent(const FWatched<FWidgetContainer>& container);

    /// Leaves scale and rotation out.
    virtual FPoint getScreenPosition() const;
    /// Into the coordinates of the widget's rectangle, and back.
    FPoint mapFromScreen(FPoint point) const;
    FPoint mapToScreen(FPoint point) const;
    /// The rectangle's corners where the screen shows them; the rotation left out.
    FRect screenRect() const;
    virtual bool hitTest(FPoint point) const;
    /// Edges that touch count.
    bool overlaps(const FWidget& other) const;

    /// A widget that ignores input lets the pointer through to what is behind it.
    bool ignoresInput() const { return m_ignoreInput; }
    void setIgnoreInput(bool ignore);

    void setPointerDownListener(PointerListener listener) { m_onDown = std::move(listener); }
    void setPointerUpListener(PointerListener listener) { m_onUp = std::move(listener); }
    void setPointerMoveListener(PointerListener listener) { m_onMove = std::move(listener); }
    void setPointerEnterListener(PointerListener listener) { m_onEnter = std::move(listener); }
    void setPointerLeaveListener(PointerListener listener) { m_onLeave = std::move(listener); }
    /// The cursor shown while that pointer, or any, is over the widget. Null is the application's default.
    void setPointerCursor(int pointer, FHandle<FCursor> cursor);
    void setPointerCursor(const FHandle<FCursor>& cursor) { m_cursors.fill(cursor); }

    /// Where the focus goes when the key is pressed while this widget has it.
    void setNavigationTarget(KeyCode key, FWatched<FWidget> target) { m_navigation[key] = std::move(target); }
    FWidget* getNavigationTarget(KeyCode key) const;

    virtual void onPointerDown(const FPointerEvent& event);
    virtual void onPointerUp(const FPointerEvent& event);
    virtual void onPointerMove(const FPointerEvent& event);
    virtual void onPointerEnter(const FPointerEvent& event);
    virtual void onPointerLeave(int pointer);
    /// The widget was taken out of the tree while it held a pointer, so no release will come.
    virtual void onCaptureLost();
    /// True when the key was used.
    virtual bool onKeyDown(KeyCode /*key*/) { return false; }
    virtual bool onKeyRepeat(KeyCode /*key*/) { return false; }
    virtual bool onKeyUp(KeyCode /*key*/) { return false; }
    virtual void setFocused(bool focused);
    virtual void resetInputState() {}

    virtual void draw(FRenderer& renderer) = 0;
    /// The texts of the banks may have changed.
    virtual void refresh() {}
    /// Reads the widget's part of its record in a screen file.
    virtual void load(FBankReader& reader);
    /// Plays on the screen's ring of channels; dropped when the widget is on no screen.
    virtual void playSound(const FHandle<FSample>& sound);

    virtual void attachToMonitor() const;
    virtual std::string describe() const;

    /// A callback that, wherever it is called, runs later as a job of the application thread, unless this widget
    /// has gone by then: `m_timer->after(500, queued(&MyScreen::nextPhase))`.
    FCallback queued(std::function<void()> call) const;
    template <class Self>
    FCallback queued(void (Self::*method)())
    {
        return queued([self = static_cast<Self*>(this), method] { (self->*method)(); });
    }
    /// Posts such a job now.
    template <class Call>
    void post(Call call)
    {
        queued(std::move(call))();
    }

protected:
    /// How a widget follows the pointer that presses it. The listeners also get the number of that pointer.
    struct DragOptions {
        bool snapBack = false;
        std::vector<FWatched<FWidget>> dropTargets;
        FDelegate<FWidget&, int> onStart;
        FDelegate<FWidget&, FWidget&, int> onOver;
        FDelegate<FWidget&, FWidget&, int> onDrop;
        FDelegate<FWidget&, int> onEnd;
    };

    FWidget();

    void enableDragging(DragOptions options);

    /// Runs once, when the widget is first added to a container; for a screen, when it becomes the current one.
    virtual void onBuild() {}
    virtual void onResized() {}
    virtual void onMoved() {}

    void drawUnderlay(FRenderer& renderer);
    virtual FHandle<FCursor> cursorFor(int pointer) const { return m_cursors.at(pointer); }
    void showCursor(int pointer) const;
    /// Until it is released, all that the pointer does comes to this widget.
    void capturePointer(int pointer);
    /// For what takes presses: it is about to be shown or hidden, and so the screen's layout changes if it is now the
    /// other way.
    void noteShownChange(bool visible) const;
    void releasePointer(int pointer);
    void takeFocus();
    void buildOnce();

private:
    friend class FScreen;
    friend class FWidgetContainer;
    struct Drag;

    /// Set by the container as it adds or drops the widget.
    void setParent(FWidgetContainer* container);
    void resizeTo(const FRect& rect);
    void changeTree(std::function<void(FWidgetContainer& parent)> change);
    void notifyDropTargets(const FDelegate<FWidget&, FWidget&, int>& listener, int pointer);

    FWatched<FWidgetContainer> m_parent;
    FScreen* m_asScreen = nullptr; ///< The widget itself, if it is a screen.
    FRect m_rect;
    FColor m_color = k_white;
    float m_angle = 0;
    bool m_visible = true;
    bool m_ignoreInput = false;
    bool m_built = false;
    FHandle<FWidget> m_underlay;

    PointerListener m_onDown;
    PointerListener m_onUp;
    PointerListener m_onMove;
    PointerListener m_onEnter;
    PointerListener m_onLeave;
    std::array<FHandle<FCursor>, k_pointerCount> m_cursors;
    std::map<KeyCode, FWatched<FWidget>> m_navigation;
    std::unique_ptr<Drag> m_drag;
};
