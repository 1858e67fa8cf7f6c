#include "game/rounds/bidding/Bench.h"

#include "game/rounds/bidding/BiddersBenchCrowdStageWidget.h"
#include "game/screen/OverlayScreen.h"
#include "game/widgets/ContestantNamePlate.h"

Bench::Bench(const OverlayScreen& screen, const FHandle<BiddersBenchCrowdStageWidget>& stage,
             FWidgetContainer& tagLayer)
{
    const Show& show = getApplication().model().show();
    stage->createScene();
    getApplication().addPausableTimer(stage);
    for (const FHandle<Profile>& profile : show.contestants) {
        const auto contestant = tagLayer.makeChild<ContestantWidget>(screen, profile, ContestantWidget::k_onStage);
        contestant->setSceneWidget(stage);
        contestant->createAvatar(*stage, m_contestants.size());
        contestant->namePlate().setMarksVisible(show.strikesCount && profile->isHuman());
        m_contestants.push_back(contestant);
    }
    stage->placeAvatars(size());
}

std::size_t Bench::seatOf(std::size_t index) const
{
    return BiddersBenchCrowdStageWidget::seatOf(index, size());
}

void Bench::setMoods(Mood mood) const
{
    for (const FHandle<ContestantWidget>& contestant : m_contestants)
        contestant->setMood(mood);
}
