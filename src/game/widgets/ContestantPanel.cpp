#include "game/widgets/ContestantPanel.h"

#include "bindings/Bank076Binding.h"
#include "framework/ui/Effects.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/avatar/AvatarSceneWidget.h"
#include "game/widgets/NinePatchPanel.h"
#include "game/widgets/PanelResizeEffect.h"

#include <algorithm>

namespace {

constexpr FPoint k_home{0, 0};
constexpr int k_slideMs = 800;
constexpr int k_badgeMoveMs = 200;
constexpr int k_marginUnderStack = 10;

} // namespace

ContestantPanel::ContestantPanel(const Bank076Binding& screen)
    : m_backdrop(makeChild<FImage>(screen.m_contestantLight->getImage())),
      m_frame(makeChild<NinePatchPanel>(screen.m_commonFrameSkin, screen.m_contestantStack->getRect())),
      m_contestant(makeChild<ContestantWidget>(screen, getApplication().model().show().activePlayer)),
      m_slide(makeEffect<FMoveEffect>(this)),
      m_resize(makeEffect<PanelResizeEffect>(m_frame)),
      m_emptyFrame(m_frame->getRect()),
      m_enlargedPlatePosition(screen.m_contestantPlateEnlarged->getPosition()),
      m_badge(makeChild<FImage>(screen.m_contestantBadge->getImage())),
      m_badgeMove(makeEffect<FMoveEffect>(m_badge)),
      m_badgeDrop(screen.m_contestantBadge->getTop() - m_emptyFrame.bottom)
{
    setRect(FRect::at(k_home, m_contestant->getSize()));
    m_backdrop->setRect(screen.m_contestantLight->getRect());
    m_backdrop->setIgnoreInput(true);
    m_frame->setVisible(false);
    m_resize->setCompletionListener([this] { onFrameResized(); });
    m_badge->setRect(screen.m_contestantBadge->getRect());
    m_badge->setIgnoreInput(true);
    m_badge->setVisible(false);
    m_badgeMove->setCompletionListener([this] { showNewlyStacked(); });
}

void ContestantPanel::setContestant(FHandle<Profile> profile)
{
    m_contestant->setProfile(std::move(profile));
    m_contestant->setMood(k_moodIdle);
}

void ContestantPanel::setContestantVisible(bool visible)
{
    m_contestant->setVisible(visible);
    m_backdrop->setVisible(visible);
}

void ContestantPanel::reset()
{
    m_badgeMove->stop();
    setPosition(k_home);
    bringToFront();
    m_stack.clear();
    m_resize->stop();
    placeBadge();
    namePlate().reset();
    m_badge->setVisible(false);
}

void ContestantPanel::placeBadge()
{
    m_badgeMove->moveTo({m_badge->getLeft(), stackBottom() + m_badgeDrop}, {k_badgeMoveMs});
    m_frame->setFrameRect(frameAroundStack());
    m_frame->setVisible(!m_stack.empty());
}

void ContestantPanel::moveOffScreen()
{
    setPosition({k_home.x, -getHeight()});
}

void ContestantPanel::slideIn(FCallback done)
{
    slideTo(getPosition(), {k_slideMs, EasingCurve::k_easeIn}, std::move(done));
}

void ContestantPanel::show(FCallback done)
{
    setVisible(true);
    slideTo(k_home, {}, std::move(done));
}

void ContestantPanel::slideAside(const FTiming& timing)
{
    slideTo({k_home.x - getWidth(), k_home.y}, timing, {});
}

void ContestantPanel::slideHome(const FTiming& timing)
{
    slideTo(k_home, timing, {});
}

void ContestantPanel::slideTo(FPoint position, const FTiming& timing, FCallback done)
{
    if (done)
        m_slide->setCompletionListener(std::move(done));
    else
        m_slide->clearCompletionListeners();
    m_slide->moveTo(position, timing);
}

void ContestantPanel::enlargeNamePlate()
{
    namePlate().setScaleForMode(ContestantNamePlate::k_enlarged);
    namePlate().setPosition(m_enlargedPlatePosition);
}

void ContestantPanel::restoreNamePlate()
{
    namePlate().setScaleForMode(ContestantNamePlate::k_normal);
    namePlate().setPosition(m_contestant->namePlateHome());
}

bool ContestantPanel::coversPoint(FPoint point) const
{
    // A hidden panel is passed over by the pointer, with all that it holds.
    if (!isVisible())
        return false;
    if (hitTest(point))
        return true;
    const FHandle<SceneWidget> figure = m_contestant->getSceneWidget();
    if (!m_contestant->isVisible() || !figure || !figure->isVisible())
        return false;
    return figure->screenRect().contains(point);
}

bool ContestantPanel::containsWidget(const FWidget& widget) const
{
    return std::ranges::find(m_stack, &widget, &FHandle<FWidget>::get) != m_stack.end();
}

void ContestantPanel::addWidget(const FHandle<FWidget>& widget)
{
    if (containsWidget(*widget))
        return;
    m_stack.push_back(widget);
    addChild(widget);
    widget->setVisible(false);
    m_stackChanged = true;
    relayout();
}

void ContestantPanel::removeWidget(const FHandle<FWidget>& widget)
{
    if (std::erase(m_stack, widget) == 0)
        return;
    addChild(widget);
    widget->setVisible(false);
    widget->onPointerLeave(0);
    relayout();
}

void ContestantPanel::relayout()
{
    // In its turn, so that it sees where the moves before it have put the widgets.
    callOnOwnerThread([this] {
        m_resize->resizeTo(frameAroundStack());
        if (!m_stack.empty())
            m_frame->setVisible(true);
    });
}

FRect ContestantPanel::frameAroundStack() const
{
    FRect frame = m_emptyFrame;
    frame.bottom = stackBottom();
    return frame;
}

int ContestantPanel::stackBottom() const
{
    int bottom = m_emptyFrame.bottom;
    for (const FHandle<FWidget>& widget : m_stack)
        bottom = std::max(bottom, widget->getBottom() + k_marginUnderStack);
    return bottom;
}

void ContestantPanel::onFrameResized()
{
    m_frame->setVisible(!m_stack.empty());
    showNewlyStacked();
}

void ContestantPanel::showNewlyStacked()
{
    if (!std::exchange(m_stackChanged, false))
        return;
    for (const FHandle<FWidget>& widget : m_stack)
        widget->setVisible(true);
}

void ContestantPanel::update(FRenderer& renderer, int elapsedMs)
{
    m_contestant->refreshFromProfile();
    FWidgetContainer::update(renderer, elapsedMs);
}
