#include "framework/ui/screen/FScreen.h"

#include "framework/ui/FApplication.h"
#include "framework/ui/screen/FBankReader.h"
#include "framework/ui/widgets/FButton.h"

#include <optional>
#include <utility>

namespace {

constexpr FRect k_screenArea = FRect::at({}, k_screenSize);

std::optional<KeyCode> navigationKey(PointerButton button)
{
    constexpr std::pair<PointerButton, KeyCode> k_keys[] = {{k_buttonPadLeft, k_keyLeft},
                                                            {k_buttonPadRight, k_keyRight},
                                                            {k_buttonPadUp, k_keyUp},
                                                            {k_buttonPadDown, k_keyDown},
                                                            {k_buttonSelect, ' '}};
    for (const auto& [navigationButton, key] : k_keys) {
        if (button == navigationButton)
            return key;
    }
    return std::nullopt;
}

} // namespace

FScreen::FScreen() : m_focus(this)
{
    m_asScreen = this;
    doSetRect(k_screenArea);
}

FWidget& FScreen::keyReceiver()
{
    // A text field on a page that has been put away must not go on taking the keys.
    return m_focus && m_focus->isShownWithin(*this) ? *m_focus : *this;
}

bool FScreen::navigate(KeyCode key)
{
    FWidget* target = keyReceiver().getNavigationTarget(key);
    if (target)
        setFocus(target);
    return target != nullptr;
}

void FScreen::dispatchKeyDown(KeyCode key)
{
    onPreKeyDown(key);
    if (!navigate(key))
        keyReceiver().onKeyDown(key);
}

void FScreen::dispatchKeyRepeat(KeyCode key)
{
    keyReceiver().onKeyRepeat(key);
}

void FScreen::dispatchKeyUp(KeyCode key)
{
    keyReceiver().onKeyUp(key);
}

bool FScreen::offerToCapture(void (FWidget::*handler)(const FPointerEvent&), const FPointerEvent& event)
{
    FWidget* capture = getCapture(event.pointer);
    if (capture)
        (capture->*handler)(event.at(capture->mapFromScreen(event.position)));
    return capture != nullptr;
}

void FScreen::dispatchPointerDown(const FPointerEvent& event)
{
    if (event.isPrimary() && !getCapture(event.pointer)) {
        // Only the one press: those that follow it quickly are meant for what is there now, as when a player clicks
        // fast to hurry the host along.
        const Press before = std::exchange(m_presses.at(event.pointer), {widgetAt(event.position), m_layoutChanges});
        const Press& press = m_presses.at(event.pointer);
        // A button that stays may stand on a page that has gone, or have opened a box that a second press would
        // shut again; an arrow that steps shows and hides things too, and means every press. A press on the host's
        // box or on the stage only hurries things along, whatever comes or goes.
        const auto* button = dynamic_cast<FButton*>(press.target.get());
        const bool changedRound = press.layout != before.layout && button && !button->takesEveryPress();
        if (event.doubleClick && (press.target.get() != before.target.get() || changedRound))
            return;
    }
    onPointerDown(event);
}

FWidget* FScreen::widgetAt(FPoint position)
{
    if (!k_screenArea.contains(position))
        return nullptr;
    FWidget* widget = this;
    while (auto* container = dynamic_cast<FWidgetContainer*>(widget)) {
        position = container->mapFromParent(position);
        const FHandle<FWidget> child = container->childAt(position);
        if (!child)
            break;
        widget = child.get();
    }
    return widget;
}

void FScreen::onPointerDown(const FPointerEvent& event)
{
    if (const auto key = navigationKey(event.button); key && &keyReceiver() != this) {
        if (!navigate(*key))
            keyReceiver().onPointerDown(event);
        return;
    }
    if (!offerToCapture(&FWidget::onPointerDown, event) && k_screenArea.contains(event.position))
        FWidgetContainer::onPointerDown(event);
}

void FScreen::onPointerUp(const FPointerEvent& event)
{
    if (!offerToCapture(&FWidget::onPointerUp, event) && k_screenArea.contains(event.position))
        FWidgetContainer::onPointerUp(event);
}

void FScreen::onPointerMove(const FPointerEvent& event)
{
    if (event.still)
        return onPointerStill(event);
    if (offerToCapture(&FWidget::onPointerMove, event))
        return;
    if (!k_screenArea.contains(event.position)) {
        if (m_inside.test(event.pointer))
            onPointerLeave(event.pointer);
        return;
    }

    if (!m_inside.test(event.pointer)) {
        m_inside.set(event.pointer);
        onPointerEnter(event);
    }
    FWidgetContainer::onPointerMove(event);
    // Passing from child to child counts as leaving; entering again would take the new child's cursor away.
    if (hasHoveredChild(event.pointer))
        m_inside.set(event.pointer);
}

void FScreen::onPointerStill(const FPointerEvent& event)
{
    // What is held keeps the pointer until it is let go.
    if (getCapture(event.pointer) || !k_screenArea.contains(event.position))
        return;
    FWidgetContainer::onPointerMove(event);
    if (hasHoveredChild(event.pointer))
        m_inside.set(event.pointer);
}

void FScreen::onPointerLeave(int pointer)
{
    if (m_inside.test(pointer)) {
        m_inside.reset(pointer);
        FWidgetContainer::onPointerLeave(pointer);
    }
}

void FScreen::setFocus(const FWatched<FWidget>& widget)
{
    const FWatched<FWidget> next = widget ? widget : this;
    if (next.get() == m_focus.get())
        return;

    // The screen itself is not told: it would take that for the pointer leaving, or moving to its middle. What
    // hears of either may move the focus on again, and then the widget that it has passed over is not told.
    const FWatched<FWidget> previous = std::exchange(m_focus, next);
    if (previous && previous.get() != this)
        previous->setFocused(false);
    if (next && next.get() != this && m_focus.get() == next.get())
        next->setFocused(true);
    if (next && m_focus.get() == next.get())
        onFocusChanged(*next);
}

void FScreen::forgetWidget(const FWidget& widget)
{
    for (FWatched<FWidget>& capture : m_captures) {
        if (capture && capture->isWithin(widget))
            std::exchange(capture, nullptr)->onCaptureLost();
    }
    if (m_focus && m_focus->isWithin(widget))
        m_focus = nullptr;
}

const FView& FScreen::getView(int index) const
{
    if (index < 0 || index >= getViewCount())
        FDebug::Failure().raise("The screen has no view {}; it has {}", index, getViewCount());
    return m_views[index];
}

void FScreen::setCurrentView(const FView& view)
{
    callOnOwnerThread([=, this] { m_currentView = view; });
}

void FScreen::loadDescription(FBankReader& reader)
{
    loadViews(reader);
    const FPoint reference = reader.readPoint();
    reader.readRoot(*this);
    m_referenceSize = {reference.x, reference.y};
}

void FScreen::loadViews(FBankReader& reader)
{
    const int count = reader.readShortCount();
    for (int i = 0; i < count; ++i)
        m_views.push_back({static_cast<double>(reader.readInt()), reader.readFixed(), reader.readFixed()});
    if (count > 0)
        setView(0);
}

void FScreen::playSound(const FHandle<FSample>& sound)
{
    if (auto* application = findService<FApplication>())
        application->soundRing().play(sound);
}

void FScreen::stopSounds()
{
    if (auto* application = findService<FApplication>())
        application->soundRing().pauseAll();
}

void FScreen::clearScreenCache()
{
    if (auto* application = findService<FApplication>())
        application->clearScreenCache();
}
