#pragma once

#include "bindings/ResultsScreenBinding.h"
#include "game/rounds/bidding/Bench.h"
#include "game/rounds/results/StandingsCount.h"
#include "game/widgets/Motions.h"
#include "game/widgets/Timeline.h"

/// The standings of a multiplayer show, before the wheel and at the end. The winnings are counted up on the name tags,
/// and places are given from the last to the first. The profiles are only read.
class ResultsScreen final : public ResultsScreenBinding {
public:
    ResultsScreen();

    void onPrime() override;
    /// After a beat, the host says a closing line again and the buttons come back.
    void repeatClosingLine();
    /// The winner's light swells in and dies away once, and is put out; each step follows the end of the one before.
    /// The show's own steps light the winner otherwise, by a flash.
    void glowNameTag();

private:
    friend class ResultsPlayer;

    /// The host's first words, which say what the count decides.
    const FText& openingText() const;
    /// Pops a banner in, holds it, and sends it off through the top.
    void popBanner(const FHandle<FWidgetContainer>& banner, Timeline::Action then);
    void popNameTags();
    void startCount();
    void countTick();
    void announcePlacesAndGoOn(int pauseMs);
    void celebrate(std::size_t winner);
    void showWinner();
    void endInterim();
    void closingLine();
    void continueShow(FButton&) override;
    void quitToHub(FButton&) override;

    Show& m_show = getApplication().model().show();
    Bench m_bench{*this, m_crowdStage, *m_nameTags};
    StandingsCount m_count;
    std::size_t m_winner = 0;

    Motions m_motions{*this};
    FHandle<Timeline> m_steps = makeEffect<Timeline>(*this);
    FHandle<Timeline> m_bannerSteps = makeEffect<Timeline>(*this);
    FHandle<FFadeEffect> m_glowFade = makeEffect<FFadeEffect>(m_winnerHighlight);
    int m_glowStep = 0;
};
