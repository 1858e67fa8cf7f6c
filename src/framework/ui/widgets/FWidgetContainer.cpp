#include "framework/ui/widgets/FWidgetContainer.h"

#include "framework/graphics/FRenderer.h"
#include "framework/ui/FApplication.h"
#include "framework/ui/FUpdatePass.h"
#include "framework/ui/screen/FBankReader.h"
#include "framework/ui/screen/FScreen.h"
#include "framework/ui/widgets/PixelMath.h"

#include <algorithm>
#include <utility>

namespace {

template <class Handles>
auto findHandle(Handles& handles, const FGraphSceneObjectBase* object)
{
    return std::find_if(handles.begin(), handles.end(), [=](const auto& handle) { return handle.get() == object; });
}

} // namespace

/// An update's walk of the tracked objects, in the order they had when it began. It reads the list itself until that
/// changes, which spares a copy of every handle each frame; the first change gives it a copy of the list as it was,
/// which also keeps alive what is untracked meanwhile.
struct FWidgetContainer::TrackedWalk {
    explicit TrackedWalk(FWidgetContainer& container)
        : container(container), outer(std::exchange(container.m_walk, this)), count(container.m_tracked.size())
    {
    }
    ~TrackedWalk() { container.m_walk = outer; }
    TrackedWalk(const TrackedWalk&) = delete;
    TrackedWalk& operator=(const TrackedWalk&) = delete;

    FGraphSceneObjectBase& at(std::size_t index) const { return copied ? *before[index] : *container.m_tracked[index]; }

    FWidgetContainer& container;
    TrackedWalk* outer;
    const std::size_t count;
    bool copied = false;
    std::vector<FHandle<FGraphSceneObjectBase>> before;
};

FWidgetContainer::~FWidgetContainer()
{
    for (const FHandle<FWidget>& child : m_children) {
        if (child->m_parent.get() == this)
            child->setParent(nullptr);
    }
    // What outlives the container is no longer drawn, so nothing need wait for the main thread.
    for (const auto& object : m_tracked) {
        if (const auto* widget = dynamic_cast<const FWidget*>(object.get()); !widget || !widget->m_parent)
            object->clearThreadSafe();
    }
}

void FWidgetContainer::addChild(const FHandle<FWidget>& child)
{
    FDebug::check(child && !isWithin(*child), "A container needs a child that is not itself or above it");
    const auto adopt = [this, child] {
        if (FWidgetContainer* old = child->getParent(); old && old->findChildHandle(*child))
            old->doRemoveChild(*child);
        child->setParent(this);
        appendChild(child);
    };
    if (!child->m_parent)
        child->setParent(this);
    FWidget& turn = child->isThreadSafe() ? *child : *this;
    turn.callOnOwnerThread(makeCallbackDelegate(*this, adopt));
}

void FWidgetContainer::appendChild(const FHandle<FWidget>& child)
{
    m_children.push_back(child);
    trackChild(child);
    if (isThreadSafe() && !child->m_built)
        child->attachToMonitor();
    child->buildOnce();
}

void FWidgetContainer::removeChild(const FWatched<FWidget>& child)
{
    callOnOwnerThread([=, this] {
        if (child)
            doRemoveChild(*child);
    });
}

void FWidgetContainer::doRemoveChild(FWidget& child)
{
    const FHandle<FWidget> held = findChildHandle(child);
    if (!held)
        return;
    for (FScreen* screen : {getScreen(), getRoot()}) {
        if (screen)
            screen->forgetWidget(child);
    }
    std::replace(m_hovered.begin(), m_hovered.end(), held, FHandle<FWidget>());
    std::erase(m_children, held);
    doUntrackChild(child);
    child.setParent(nullptr);
}

void FWidgetContainer::trackChild(const FHandle<FGraphSceneObjectBase>& object)
{
    callOnOwnerThread([=, this] {
        if (!isTracking(*object)) {
            keepTrackedForWalks();
            m_tracked.push_back(object);
        }
        if (isThreadSafe())
            object->setThreadSafe();
    });
}

void FWidgetContainer::untrackChild(const FWatched<FGraphSceneObjectBase>& object)
{
    callOnOwnerThread([=, this] {
        if (object)
            doUntrackChild(*object);
    });
}

void FWidgetContainer::doUntrackChild(FGraphSceneObjectBase& object)
{
    const auto found = findHandle(m_tracked, &object);
    if (found == m_tracked.end())
        return;
    // Keeps the object alive until it has been told.
    const FHandle<FGraphSceneObjectBase> held = *found; // NOLINT(performance-unnecessary-copy-initialization)
    keepTrackedForWalks();
    m_tracked.erase(found);
    ++m_untrackCount;
    if (isThreadSafe())
        object.clearThreadSafe();
}

bool FWidgetContainer::isTracking(const FGraphSceneObjectBase& object) const
{
    return findHandle(m_tracked, &object) != m_tracked.end();
}

void FWidgetContainer::keepTrackedForWalks()
{
    for (TrackedWalk* walk = m_walk; walk && !walk->copied; walk = walk->outer) {
        walk->before = m_tracked;
        walk->copied = true;
    }
}

void FWidgetContainer::makePausable(FGraphSceneObjectBase& object)
{
    if (auto* application = findService<FApplication>())
        application->addPausableTimer(object);
}

FHandle<FWidget> FWidgetContainer::getChild(std::size_t index) const
{
    return index < m_children.size() ? m_children[index] : nullptr;
}

FHandle<FWidget> FWidgetContainer::findChildHandle(const FWidget& child) const
{
    const auto found = findHandle(m_children, &child);
    return found != m_children.end() ? *found : nullptr;
}

FHandle<FWidget> FWidgetContainer::childAt(FPoint local) const
{
    const auto found = std::find_if(m_children.rbegin(), m_children.rend(),
                                    [=](const auto& child) { return child->isVisible() && child->hitTest(local); });
    return found != m_children.rend() ? *found : nullptr;
}

void FWidgetContainer::moveChildBefore(const FWidget& child, const FWidget* sibling)
{
    const FHandle<FWidget> held = findChildHandle(child);
    if (!held || &child == sibling)
        return;
    std::erase(m_children, held);
    m_children.insert(findHandle(m_children, sibling), held);
}

void FWidgetContainer::moveChildToStart(const FWidget& child)
{
    moveChildBefore(child, m_children.empty() ? nullptr : m_children.front().get());
}

void FWidgetContainer::setContentOffset(FPoint offset)
{
    callOnOwnerThread([=, this] { m_contentOffset = offset; });
}

void FWidgetContainer::setPivot(FPoint pivot)
{
    callOnOwnerThread([=, this] { m_pivot = pivot; });
}

void FWidgetContainer::setScale(FPointF scale)
{
    callOnOwnerThread([=, this] { m_scale = scale; });
}

void FWidgetContainer::scaleBy(float factor)
{
    callOnOwnerThread([=, this] { m_scale = m_scale * factor; });
}

void FWidgetContainer::setViewDepth(float depth)
{
    callOnOwnerThread([=, this] { m_depth = depth; });
}

void FWidgetContainer::setCatchAllInput(bool catchAll)
{
    callOnOwnerThread([=, this] { m_catchAllInput = catchAll; });
}

FWidgetContainer::Transform FWidgetContainer::getTransform() const
{
    const Transform flat{m_contentOffset, m_scale, m_scale != FPointF{1, 1}};
    const FScreen* screen = m_depth != 0 ? getScreen() : nullptr;
    return screen ? screen->getCurrentView().project(flat, m_depth, screen->getReferenceSize().width) : flat;
}

FPoint FWidgetContainer::unscalePoint(FPoint point) const
{
    return divideToPixel(point, getScale());
}

FPoint FWidgetContainer::mapFromParent(FPoint point) const
{
    const Transform transform = getTransform();
    const FPoint arm = point - (getPosition() + m_pivot - transform.offset);
    if (getRotation() == 0)
        return m_pivot + (transform.isScaled ? pointUnderPixel(arm, transform.scale) : arm);
    // The content is drawn turned about the pivot and then scaled along the screen's axes: the middle of the pixel is
    // taken back through both, in the other order, to the pixel of the content that was drawn there.
    if (transform.scale.x == 0 || transform.scale.y == 0)
        return m_pivot;
    const auto [across, down] =
        turnArm((arm.x + 0.5) / transform.scale.x, (arm.y + 0.5) / transform.scale.y, getRotation());
    return m_pivot + FPoint{truncateToPixel(std::floor(across)), truncateToPixel(std::floor(down))};
}

FPoint FWidgetContainer::mapToParent(FPoint local) const
{
    const Transform transform = getTransform();
    FPointF arm = toFloat(local - m_pivot);
    if (getRotation() != 0) {
        const auto [across, down] = turnArm(arm.x, arm.y, -getRotation());
        arm = {across, down};
    }
    return getPosition() + m_pivot - transform.offset + pixelOverPoint(arm, transform.scale);
}

FPoint FWidgetContainer::mapFromAncestor(FPoint point, const FWidgetContainer* ancestor) const
{
    if (this == ancestor)
        return point;
    return mapFromParent(getParent() ? getParent()->mapFromAncestor(point, ancestor) : point);
}

FPoint FWidgetContainer::getScreenPosition() const
{
    return FWidget::getScreenPosition() - m_contentOffset;
}

bool FWidgetContainer::hitTest(FPoint point) const
{
    if (!FWidget::hitTest(point))
        return false;
    if (m_catchAllInput)
        return true;
    const FPointF scale = getScale();
    return scale.x != 0 && scale.y != 0 && childAt(mapFromParent(point));
}

void FWidgetContainer::doSetVisible(bool visible)
{
    noteShownChange(visible);
    FWidget::doSetVisible(visible);
}

void FWidgetContainer::onPointerDown(const FPointerEvent& event)
{
    const FPointerEvent local = event.at(mapFromParent(event.position));
    if (const auto child = childAt(local.position))
        child->onPointerDown(local);
    else
        FWidget::onPointerDown(local);
}

void FWidgetContainer::onPointerUp(const FPointerEvent& event)
{
    const FPointerEvent local = event.at(mapFromParent(event.position));
    if (const auto child = childAt(local.position))
        child->onPointerUp(local);
    else
        FWidget::onPointerUp(local);
}

void FWidgetContainer::onPointerMove(const FPointerEvent& event)
{
    if (const auto* application = findService<FApplication>(); application && !application->isActive())
        return;

    FPointerEvent local = event.at(mapFromParent(event.position));
    const auto child = childAt(local.position);
    const bool hadChild = hasHoveredChild(event.pointer);
    if (event.still) {
        // Down the widgets that it was over already, to find where that has changed; from there on, a move.
        if (child && child == m_hovered[event.pointer])
            return child->onPointerMove(local);
        if (!child && !hadChild)
            return;
        local.still = false;
    }
    if (!child || child != m_hovered[event.pointer]) {
        onPointerLeave(event.pointer);
        m_hovered[event.pointer] = child;
        if (child)
            child->onPointerEnter(local);
        else if (hadChild)
            showCursor(event.pointer);
    }
    if (child)
        child->onPointerMove(local);
    else
        FWidget::onPointerMove(local);
}

void FWidgetContainer::onPointerLeave(int pointer)
{
    if (const auto child = std::exchange(m_hovered.at(pointer), nullptr))
        child->onPointerLeave(pointer);
    else
        FWidget::onPointerLeave(pointer);
}

void FWidgetContainer::update(FRenderer& renderer, int elapsedMs)
{
    // Listeners run in here and may track and untrack: what is tracked meanwhile waits for the next frame, and what is
    // untracked is passed over.
    const FUpdatePass pass;
    const unsigned untrackCount = m_untrackCount;
    const TrackedWalk walk(*this);
    for (std::size_t index = 0; index < walk.count; ++index) {
        FGraphSceneObjectBase& object = walk.at(index);
        if (untrackCount == m_untrackCount || isTracking(object))
            object.update(renderer, object.isPaused() ? 0 : elapsedMs);
    }
}

void FWidgetContainer::draw(FRenderer& renderer)
{
    drawUnderlay(renderer);
    const Transform transform = getTransform();
    if (renderer.pushState({getRect(), transform.offset, m_pivot, getRotation(), transform.scale})) {
        // 3D views advance their scenes as they draw, and what hears of that may reorder the children.
        for (std::size_t index = 0; const auto child = getChild(index); ++index) {
            if (child->isVisible() && child->getAlpha() != 0)
                child->draw(renderer);
        }
    }
    renderer.popState();
}

void FWidgetContainer::setThreadSafe()
{
    FWidget::setThreadSafe();
    for (const auto& object : m_tracked)
        object->setThreadSafe();
}

void FWidgetContainer::clearThreadSafe()
{
    for (const auto& object : m_tracked)
        object->clearThreadSafe();
    FWidget::clearThreadSafe();
}

void FWidgetContainer::resetInputState()
{
    for (const FHandle<FWidget>& child : m_children)
        child->resetInputState();
    m_hovered = {};
}

void FWidgetContainer::refresh()
{
    for (const FHandle<FWidget>& child : m_children)
        child->refresh();
}

void FWidgetContainer::load(FBankReader& reader)
{
    FWidget::load(reader);
    m_contentOffset = reader.readPoint();
    FDebug::checkFile(FBankReader::withinReach(m_contentOffset), "Content offset out of range");
    m_depth = static_cast<float>(reader.readFixed());
    m_scale = {static_cast<float>(reader.readFixed()), static_cast<float>(reader.readFixed())};
    for (int left = reader.readShortCount(); left > 0; --left)
        reader.readChild(*this);
}

void FWidgetContainer::attachToMonitor() const
{
    FWidget::attachToMonitor();
    for (const FHandle<FWidget>& child : m_children)
        child->attachToMonitor();
}

std::string FWidgetContainer::describe() const
{
    const std::string rotated = getRotation() != 0 ? fmt::format("true | angle: {}", getRotation()) : "false";
    const std::string scaled =
        m_scale != FPointF{1, 1} ? fmt::format("true | scale: {},{}", m_scale.x, m_scale.y) : "false";
    return fmt::format("{} | isRotated: {} | isScaled: {} | {}", m_children.size(), rotated, scaled,
                       FWidget::describe());
}
