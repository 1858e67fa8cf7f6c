#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"
#include "game/model/players/Profile.h"

class ContestantPanel;
class ContestantWidget;
class GrandDial3DScreenBinding;
class NinePatchPanel;
class PanelResizeEffect;

/// Who stands where in the wheel round: the plates of those who wait, in the contestant panel, and on the right the
/// top score, over the leader and the plates of all who share the lead.
class GrandDialStandings final : public FWidgetContainer {
public:
    /// Takes its parts out of the bank's screen.
    GrandDialStandings(const GrandDial3DScreenBinding& bank, ContestantPanel& panel);

    void showWaiting(const ProfileList& waiting);
    /// With none, the frame goes.
    void showLeaders(const ProfileList& leaders);
    /// With 0, the board goes.
    void updateScoreBoard(int score);

private:
    /// A small name plate, so many places below the first.
    FHandle<FWidget> makePlate(const Profile& profile, const FWidget& firstPlace, std::size_t place) const;

    const GrandDial3DScreenBinding& m_bank;
    ContestantPanel& m_panel;
    FHandle<NinePatchPanel> m_leaderFrame;
    FHandle<ContestantWidget> m_leaderView;
    FHandle<PanelResizeEffect> m_resize;
    std::vector<FHandle<FWidget>> m_waitingPlates;
    std::vector<FHandle<FWidget>> m_leaderPlates;
    int m_score = 0;
};
