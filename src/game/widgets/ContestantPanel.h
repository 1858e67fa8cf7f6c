#pragma once

#include "framework/ui/effects/FTiming.h"
#include "framework/ui/widgets/FWidgetContainer.h"
#include "game/widgets/ContestantNamePlate.h"
#include "game/widgets/ContestantWidget.h"

class PanelResizeEffect;
class NinePatchPanel;

/// The left side of a game's screen: the contestant who is playing, over their name plate, and above them a framed
/// stack of whatever the game has handed them. At home its corner is the screen's, so a stacked widget stays where its
/// bank put it: from x 24 to 196, and from y 20 down to about 160.
class ContestantPanel final : public FWidgetContainer {
public:
    /// Copies its looks from the screen, which any `OverlayScreen` will do for. Starts with the show's active player.
    explicit ContestantPanel(const Bank076Binding& screen);

    ContestantWidget& contestant() const { return *m_contestant; }
    ContestantNamePlate& namePlate() const { return m_contestant->namePlate(); }
    /// They stand idle.
    void setContestant(FHandle<Profile> profile);
    /// The figure, its light and its plate.
    void setContestantVisible(bool visible);

    /// At home and in front, with an empty stack, and the badge on its way, hidden, to the foot of the frame.
    void reset();
    /// To just above the screen.
    void moveOffScreen();
    /// Takes 800 ms to come back to where it is now, from wherever a move that is still queued puts it. `done` is
    /// called inside the update, so give game steps as `queued(...)`.
    void slideIn(FCallback done = {});
    /// Visible, and at home with the next update, in which `done` is called.
    void show(FCallback done = {});
    /// Out past the screen's left edge, for a close view in which they would stand in front of what it shows, and back
    /// home, each in `timing`.
    void slideAside(const FTiming& timing);
    void slideHome(const FTiming& timing);

    void enlargeNamePlate();
    void restoreNamePlate();

    /// A screen point on the panel's plate, frame or stack, or on the figure, whose view takes no pointer of its own:
    /// a press there is one on the contestant, and not on what lies behind them.
    bool coversPoint(FPoint point) const;

    bool containsWidget(const FWidget& widget) const;
    /// The widget moves into the panel, and is hidden until the frame has grown around it.
    void addWidget(const FHandle<FWidget>& widget);
    /// It stays in the panel, hidden.
    void removeWidget(const FHandle<FWidget>& widget);
    /// Fits the frame to the stack, in 150 ms. An empty frame folds away.
    void relayout();

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    void slideTo(FPoint position, const FTiming& timing, FCallback done);
    FRect frameAroundStack() const;
    /// Where the frame ends below the stack, or where an empty one does.
    int stackBottom() const;
    void onFrameResized();
    /// Sends the badge, in 200 ms, to hang from the frame's foot, and fits the frame to the stack at once.
    void placeBadge();
    /// What was stacked since the last time, once the frame or the badge has got to its place.
    void showNewlyStacked();

    FHandle<FImage> m_backdrop;
    FHandle<NinePatchPanel> m_frame;
    FHandle<ContestantWidget> m_contestant;
    FHandle<FMoveEffect> m_slide;
    FHandle<PanelResizeEffect> m_resize;
    FRect m_emptyFrame;
    FPoint m_enlargedPlatePosition;
    /// A tab under the frame that no game shows. Each reset sends it to hang from the foot of the folded frame.
    FHandle<FImage> m_badge;
    FHandle<FMoveEffect> m_badgeMove;
    /// From the frame's foot to the badge's top.
    int m_badgeDrop;

    std::vector<FHandle<FWidget>> m_stack;
    bool m_stackChanged = false;
};
