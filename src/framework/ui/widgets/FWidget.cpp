#include "framework/ui/widgets/FWidget.h"

#include "framework/net/FMonitorModule.h"
#include "framework/ui/FApplication.h"
#include "framework/ui/screen/FBankReader.h"
#include "framework/ui/screen/FScreen.h"

#include <utility>

struct FWidget::Drag {
    DragOptions options;
    bool dragging = false;
    FPoint start;
    FPoint grabOffset;
};

FWidget::FWidget() = default;
FWidget::~FWidget() = default;

void FWidget::setPosition(FPoint topLeft)
{
    callOnOwnerThread([=, this] { doSetPosition(topLeft); });
}

void FWidget::setCenter(FPoint center)
{
    callOnOwnerThread([=, this] { doSetCenter(center); });
}

void FWidget::setX(int left)
{
    callOnOwnerThread([=, this] { doSetPosition({left, m_rect.top}); });
}

void FWidget::setY(int top)
{
    callOnOwnerThread([=, this] { doSetPosition({m_rect.left, top}); });
}

void FWidget::setRight(int right)
{
    callOnOwnerThread([=, this] { setX(right - getWidth()); });
}

void FWidget::setBottom(int bottom)
{
    callOnOwnerThread([=, this] { setY(bottom - getHeight()); });
}

void FWidget::moveBy(FPoint distance)
{
    callOnOwnerThread([=, this] { doSetPosition(getPosition() + distance); });
}

void FWidget::centerInParent()
{
    callOnOwnerThread([this] {
        if (m_parent) {
            // The parent's rectangle is in its own parent's coordinates, and this one's in the parent's content.
            const FPoint origin = m_parent->getContentOffset();
            doSetPosition({origin.x + (m_parent->getWidth() - getWidth()) / 2,
                           origin.y + (m_parent->getHeight() - getHeight()) / 2});
        }
    });
}

void FWidget::setRect(const FRect& rect)
{
    callOnOwnerThread([=, this] { doSetRect(rect); });
}

void FWidget::setSize(FSize size)
{
    callOnOwnerThread([=, this] { resizeTo(FRect::at(getPosition(), size)); });
}

void FWidget::setWidth(int width)
{
    callOnOwnerThread([=, this] { setSize({width, getHeight()}); });
}

void FWidget::setHeight(int height)
{
    callOnOwnerThread([=, this] { setSize({getWidth(), height}); });
}

void FWidget::setLeftEdge(int left)
{
    callOnOwnerThread([=, this] { resizeTo({left, m_rect.top, m_rect.right, m_rect.bottom}); });
}

void FWidget::setTopEdge(int top)
{
    callOnOwnerThread([=, this] { resizeTo({m_rect.left, top, m_rect.right, m_rect.bottom}); });
}

void FWidget::doSetPosition(FPoint topLeft)
{
    m_rect = FRect::at(topLeft, getSize());
    onMoved();
}

void FWidget::doSetCenter(FPoint center)
{
    doSetPosition(FRect::around(center, getSize()).topLeft());
}

void FWidget::doSetRect(const FRect& rect)
{
    if (rect != m_rect)
        resizeTo(rect);
}

void FWidget::resizeTo(const FRect& rect)
{
    m_rect = rect;
    onResized();
    onMoved();
}

void FWidget::setVisible(bool visible)
{
    callOnOwnerThread([=, this] { doSetVisible(visible); });
}

void FWidget::setColor(FColor color)
{
    callOnOwnerThread([=, this] { doSetColor(color); });
}

void FWidget::setAlpha(int alpha)
{
    callOnOwnerThread([=, this] { doSetAlpha(alpha); });
}

void FWidget::setRotation(float degrees)
{
    callOnOwnerThread([=, this] { m_angle = degrees; });
}

void FWidget::setUnderlay(const FHandle<FWidget>& underlay)
{
    callOnOwnerThread([=, this] { m_underlay = underlay; });
}

void FWidget::setIgnoreInput(bool ignore)
{
    callOnOwnerThread([=, this] { m_ignoreInput = ignore; });
}

FWidgetContainer* FWidget::getParent() const
{
    return m_parent.get();
}

void FWidget::setParent(FWidgetContainer* container)
{
    m_parent = container;
}

FScreen* FWidget::getScreen() const
{
    return m_asScreen || !m_parent ? m_asScreen : m_parent->getScreen();
}

FScreen* FWidget::getRoot() const
{
    FScreen* outer = m_parent ? m_parent->getRoot() : nullptr;
    return outer ? outer : getScreen();
}

bool FWidget::isWithin(const FWidget& ancestor) const
{
    return this == &ancestor || (m_parent && m_parent->isWithin(ancestor));
}

bool FWidget::isShownWithin(const FWidget& ancestor) const
{
    return m_visible && (this == &ancestor || (m_parent && m_parent->isShownWithin(ancestor)));
}

void FWidget::changeTree(std::function<void(FWidgetContainer& parent)> change)
{
    // A widget that has just been added is not thread-safe yet, but must wait behind its own queued append.
    FWidget& turn = m_parent && !isThreadSafe() ? *m_parent : *this;
    turn.callOnOwnerThread(makeCallbackDelegate(*this, [this, change = std::move(change)] {
        if (m_parent)
            change(*m_parent);
    }));
}

void FWidget::bringToFront()
{
    changeTree([this](FWidgetContainer& parent) { parent.moveChildToEnd(*this); });
}

void FWidget::sendToBack()
{
    changeTree([this](FWidgetContainer& parent) { parent.moveChildToStart(*this); });
}

void FWidget::placeBehind(const FWatched<FWidget>& sibling)
{
    changeTree([=, this](FWidgetContainer& parent) {
        if (sibling && sibling->getParent() == &parent)
            parent.moveChildBefore(*this, sibling.get());
    });
}

void FWidget::reparent(const FWatched<FWidgetContainer>& container)
{
    changeTree([=, this](FWidgetContainer& parent) {
        const FHandle<FWidget> self = parent.findChildHandle(*this);
        if (!self)
            return;
        parent.doRemoveChild(*this);
        if (container)
            container->addChild(self);
        if (auto* monitor = findService<FMonitorModule>())
            monitor->reparentWidget(this, container.get());
    });
}

FPoint FWidget::getScreenPosition() const
{
    return m_parent ? m_parent->getScreenPosition() + getPosition() : getPosition();
}

FPoint FWidget::mapFromScreen(FPoint point) const
{
    return m_parent ? m_parent->mapFromAncestor(point) : point;
}

FPoint FWidget::mapToScreen(FPoint point) const
{
    return m_parent ? m_parent->mapToScreen(m_parent->mapToParent(point)) : point;
}

FRect FWidget::screenRect() const
{
    return FRect::between(mapToScreen(getPosition()), mapToScreen({getRight(), getBottom()}));
}

bool FWidget::hitTest(FPoint point) const
{
    return !m_ignoreInput && m_rect.contains(point);
}

bool FWidget::overlaps(const FWidget& other) const
{
    const FRect& a = m_rect;
    const FRect& b = other.m_rect;
    return a.bottom >= b.top && a.top <= b.bottom && a.right >= b.left && a.left <= b.right;
}

void FWidget::setPointerCursor(int pointer, FHandle<FCursor> cursor)
{
    m_cursors.at(pointer) = std::move(cursor);
}

FWidget* FWidget::getNavigationTarget(KeyCode key) const
{
    const auto found = m_navigation.find(key);
    return found != m_navigation.end() ? found->second.get() : nullptr;
}

void FWidget::onPointerDown(const FPointerEvent& event)
{
    m_onDown(*this, event);
    if (!m_drag || !event.isPrimary())
        return;
    m_drag->dragging = true;
    m_drag->start = getPosition();
    m_drag->grabOffset = event.position - getPosition();
    capturePointer(event.pointer);
    m_drag->options.onStart(*this, event.pointer);
}

void FWidget::onPointerMove(const FPointerEvent& event)
{
    if (event.still)
        return;
    m_onMove(*this, event);
    if (!m_drag || !m_drag->dragging)
        return;
    doSetPosition(event.position - m_drag->grabOffset);
    notifyDropTargets(m_drag->options.onOver, event.pointer);
}

void FWidget::onPointerUp(const FPointerEvent& event)
{
    m_onUp(*this, event);
    if (!m_drag || !event.isPrimary())
        return;
    // A second pointer that grabbed the widget too holds it still, after the first has dropped it.
    if (!m_drag->dragging)
        return releasePointer(event.pointer);
    m_drag->dragging = false;
    releasePointer(event.pointer);
    notifyDropTargets(m_drag->options.onDrop, event.pointer);
    m_drag->options.onEnd(*this, event.pointer);
    if (m_drag->options.snapBack)
        setPosition(m_drag->start);
}

void FWidget::notifyDropTargets(const FDelegate<FWidget&, FWidget&, int>& listener, int pointer)
{
    for (const FWatched<FWidget>& target : m_drag->options.dropTargets) {
        if (target && target->overlaps(*this))
            listener(*this, *target, pointer);
    }
}

void FWidget::onPointerEnter(const FPointerEvent& event)
{
    m_onEnter(*this, event);
    showCursor(event.pointer);
}

void FWidget::onPointerLeave(int pointer)
{
    m_onLeave(*this, {.pointer = pointer});
}

void FWidget::onCaptureLost()
{
    if (m_drag)
        m_drag->dragging = false;
}

void FWidget::setFocused(bool focused)
{
    if (focused)
        onPointerMove({.position = {getWidth() / 2, getHeight() / 2}});
    else
        onPointerLeave(0);
}

void FWidget::load(FBankReader& reader)
{
    const FPoint position = reader.readShortPoint();
    const FPoint size = reader.readShortPoint();
    doSetRect(FRect::at(position, {size.x, size.y}));
    reader.skip(1);
    doSetVisible(reader.readFlag());
}

void FWidget::playSound(const FHandle<FSample>& sound)
{
    if (m_parent)
        m_parent->playSound(sound);
}

void FWidget::attachToMonitor() const
{
    if (auto* monitor = findService<FMonitorModule>())
        monitor->addWidget(m_parent.get(), this, describe());
}

std::string FWidget::describe() const
{
    return fmt::format(": {}, {} | {} x {} | {} | ", m_rect.left, m_rect.top, getWidth(), getHeight(),
                       m_visible ? "visible" : "invisible");
}

FCallback FWidget::queued(std::function<void()> call) const
{
    return makeQueuedDelegate(service<FApplication>(), makeCallbackDelegate(*this, std::move(call)));
}

void FWidget::enableDragging(DragOptions options)
{
    m_drag = std::make_unique<Drag>(Drag{std::move(options)});
}

void FWidget::drawUnderlay(FRenderer& renderer)
{
    if (m_underlay)
        m_underlay->draw(renderer);
}

void FWidget::showCursor(int pointer) const
{
    if (auto* application = findService<FApplication>())
        application->showCursor(pointer, cursorFor(pointer));
}

void FWidget::capturePointer(int pointer)
{
    if (FScreen* screen = getRoot())
        screen->setCapture(pointer, this);
}

void FWidget::noteShownChange(bool visible) const
{
    if (FScreen* screen = getRoot(); screen && visible != m_visible)
        screen->noteLayoutChange();
}

void FWidget::releasePointer(int pointer)
{
    if (FScreen* screen = getRoot())
        screen->setCapture(pointer, nullptr);
}

void FWidget::takeFocus()
{
    if (FScreen* screen = getRoot())
        screen->setFocus(this);
}

void FWidget::buildOnce()
{
    if (!std::exchange(m_built, true))
        onBuild();
}
