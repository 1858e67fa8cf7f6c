#include "game/rounds/granddial/GrandDialStandings.h"

#include "bindings/GrandDial3DScreenBinding.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/NinePatchPanel.h"
#include "game/widgets/PanelResizeEffect.h"

namespace {

constexpr float k_plateScale = 0.75f;
constexpr int k_marginUnderPlates = 12;

} // namespace

GrandDialStandings::GrandDialStandings(const GrandDial3DScreenBinding& bank, ContestantPanel& panel)
    : m_bank(bank),
      m_panel(panel),
      m_leaderFrame(makeChild<NinePatchPanel>(bank.m_commonFrameSkin, bank.m_leaderFrameMark->getRect())),
      m_leaderView(makeChild<ContestantWidget>(bank, nullptr)),
      m_resize(makeEffect<PanelResizeEffect>(m_leaderFrame))
{
    setRect(FRect::at({}, k_screenSize));
    setIgnoreInput(true);
    addChild(bank.m_scoreBoard);
    m_leaderView->setSize(k_screenSize);
    m_leaderView->placeView(bank.m_leaderSpot->getRect());
    m_leaderView->namePlate().setVisible(false);
    showLeaders({});
}

void GrandDialStandings::showWaiting(const ProfileList& waiting)
{
    for (const FHandle<FWidget>& plate : std::exchange(m_waitingPlates, {})) {
        m_panel.removeWidget(plate);
        m_panel.removeChild(plate);
    }
    for (const FHandle<Profile>& profile : waiting) {
        m_waitingPlates.push_back(makePlate(*profile, *m_bank.m_firstWaitingPlate, m_waitingPlates.size()));
        m_panel.addWidget(m_waitingPlates.back());
    }
}

void GrandDialStandings::showLeaders(const ProfileList& leaders)
{
    for (const FHandle<FWidget>& plate : std::exchange(m_leaderPlates, {}))
        removeChild(plate);
    m_leaderFrame->setVisible(!leaders.empty());
    m_leaderView->setVisible(!leaders.empty());
    if (leaders.empty())
        return;

    m_leaderView->setProfile(leaders.front());
    FRect frame = m_bank.m_leaderFrameMark->getRect();
    for (const FHandle<Profile>& profile : leaders) {
        const FHandle<FWidget> plate = makePlate(*profile, *m_bank.m_firstLeaderPlate, m_leaderPlates.size());
        frame.bottom = plate->getBottom() + k_marginUnderPlates;
        addChild(m_leaderPlates.emplace_back(plate));
    }
    m_resize->resizeTo(frame);
}

void GrandDialStandings::updateScoreBoard(int score)
{
    if (std::exchange(m_score, score) != score && score > 0)
        getApplication().sound().playSoundEffect(m_bank.m_scoreBoardSound);
    m_bank.m_scoreBoard->setVisible(score > 0);
    m_bank.m_scoreLabel->setText((score < 10 ? L"0" : L"") + std::to_wstring(score));
}

FHandle<FWidget> GrandDialStandings::makePlate(const Profile& profile, const FWidget& firstPlace,
                                               std::size_t place) const
{
    // A plate is much larger than its tag, so it is cut down to stack closely.
    const auto holder = makeHandle<FWidgetContainer>();
    holder->setRect(firstPlace.getRect());
    holder->moveBy({0, static_cast<int>(place) * firstPlace.getHeight()});

    const auto plate = holder->makeChild<ContestantNamePlate>(m_bank);
    plate->showProfile(profile);
    plate->setMarksVisible(profile.isHuman() && getApplication().model().show().strikesCount);
    plate->setScale(k_plateScale);
    plate->setCenter({holder->getWidth() / 2, holder->getHeight() / 2});
    return holder;
}
