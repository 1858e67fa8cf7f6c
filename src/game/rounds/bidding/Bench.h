#pragma once

#include "game/model/players/Profile.h"
#include "game/widgets/ContestantWidget.h"

class BiddersBenchCrowdStageWidget;
class OverlayScreen;

/// The show's contestants in a row on the crowd stage, each with a name tag that pops up over their head.
class Bench {
public:
    /// The tags live in `tagLayer`.
    Bench(const OverlayScreen& screen, const FHandle<BiddersBenchCrowdStageWidget>& stage, FWidgetContainer& tagLayer);

    std::size_t size() const { return m_contestants.size(); }
    ContestantWidget& operator[](std::size_t index) const { return *m_contestants.at(index); }
    const FHandle<Profile>& profile(std::size_t index) const { return (*this)[index].getProfile(); }
    /// Which of the four desks is theirs.
    std::size_t seatOf(std::size_t index) const;

    void popNameTag(std::size_t index, bool show) const { (*this)[index].popNameTag(seatOf(index), show); }
    void setMoods(Mood mood) const;

private:
    std::vector<FHandle<ContestantWidget>> m_contestants;
};
