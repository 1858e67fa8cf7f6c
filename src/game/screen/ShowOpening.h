#pragma once

#include "game/app/SpokenLine.h"
#include "game/model/show/Show.h"
#include "game/screen/PrizeCountUp.h"

#include <deque>

/// The start of a show, played over its first screen: the host counts up the prizes, and explains the rounds while a
/// card comes in for each. Every way to play has its own.
///
/// An opening is a row of beats. Each is a line and something to see, and the next begins when both are over.
class ShowOpening final : public FWidgetContainer {
public:
    /// Takes its parts out of the screen.
    explicit ShowOpening(const GameScreenBinding& screen);

    /// Covers the screen, unless the show is under way.
    void prepareOpening(const Show& show);
    void setRevealWidgets(std::vector<FWatched<FWidget>> widgets);
    /// Runs once, when the opening has ended.
    void setDoneHandler(FCallback done) { m_doneHandler = std::move(done); }
    /// The done handler follows at once if there is nothing, or nothing more, to play.
    void start();
    /// From when it is prepared until it ends.
    bool isUp() const { return m_up; }
    void skip();

private:
    /// Something to see. It calls `onPartDone` when it is over.
    using Act = std::function<void()>;

    struct Beat {
        std::optional<SpokenLine> line;
        Act act;
    };

    struct Panel {
        FHandle<FImage> image;
        FPoint rest;
    };

    /// Puts back what an earlier opening on this screen moved or faded.
    void rewind();
    void writeSeason();
    void writeOneShow();
    void writeDuel();
    void writeMultiplayer(std::size_t playerCount);
    void layOutPanels(std::span<const FHandle<FPixmap>> pictures);
    /// An act of the steps that `addSteps` puts on the timeline.
    Act timed(const std::function<void()>& addSteps);
    Act titleAndCountUp(PrizeCountUp::Flyers flyers);
    Act slide(std::size_t panel);
    Act sparkle(int fadeMs);

    void showTitle();
    void slideIn(const Panel& panel, EasingCurve curve);
    void growCard();
    void sendPanelsOff();
    void crossFade();
    void wait(int ms);

    void stepOpening();
    void onPartDone();
    void finish();

    const GameScreenBinding& m_screen;
    FHandle<Timeline> m_steps = makeEffect<Timeline>(*this);
    Motions m_motions{*this};
    PrizeCountUp m_countUp{m_screen, *this};

    std::deque<Beat> m_beats;
    std::vector<Panel> m_panels;
    std::vector<FPoint> m_panelHomes;
    int m_backdropAlpha;
    std::vector<FWatched<FWidget>> m_revealWidgets;
    FCallback m_doneHandler;
    int m_partsRunning = 0;
    bool m_up = false;
};
