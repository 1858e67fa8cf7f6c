#include "game/screen/ShowOpening.h"

#include "bindings/GameScreenBinding.h"

using enum EasingCurve;

namespace {

constexpr int k_titleMs = 500;
constexpr int k_sparkleMs = 1500;
/// Where a panel comes from, and how far it overshoots before it settles.
constexpr FPoint k_entrance{320, 0};
constexpr FPoint k_overshoot{-14, 0};

} // namespace

ShowOpening::ShowOpening(const GameScreenBinding& screen)
    : m_screen(screen), m_backdropAlpha(screen.m_openingBackdrop->getAlpha())
{
    for (const auto& image : screen.m_openingPanels)
        m_panelHomes.push_back(image->getPosition());
    setRect(FRect::at({}, k_screenSize));
    setVisible(false);
    addChild(screen.m_openingLayer);
    screen.m_openingLayer->setVisible(true);
}

void ShowOpening::prepareOpening(const Show& show)
{
    rewind();
    switch (show.opening) {
    case OpeningKind::k_season: writeSeason(); break;
    case OpeningKind::k_oneShow: writeOneShow(); break;
    case OpeningKind::k_duel: writeDuel(); break;
    case OpeningKind::k_multiplayer: writeMultiplayer(show.playerCount); break;
    case OpeningKind::k_none: return;
    }
    m_up = true;
    setVisible(true);
    bringToFront();
    m_screen.dialogueBox()->bringToFront();
}

void ShowOpening::rewind()
{
    m_panels.clear();
    for (std::size_t i = 0; i < m_panelHomes.size(); ++i)
        m_screen.m_openingPanels[i]->setPosition(m_panelHomes[i]);
    m_screen.m_openingBackdrop->setAlpha(m_backdropAlpha);
}

// The analyzer loses sight of the acts that a braced list of beats copies, and takes them for leaks.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)

void ShowOpening::writeSeason()
{
    const auto& lines = m_screen.m_seasonLines;
    layOutPanels(m_screen.m_seasonPanels);
    m_screen.m_openingIntroImage->setVisible(true);
    // The cards pass twice more, as the shows of a season do.
    const auto parade = [this] {
        m_screen.m_openingCard->setVisible(false);
        sendPanelsOff();
        for (int pass = 0; pass < 2; ++pass) {
            for (const Panel& panel : m_panels)
                slideIn(panel, k_easeIn);
            sendPanelsOff();
        }
    };
    m_beats = {{lines[0], titleAndCountUp(PrizeCountUp::k_withFlyers)},
               {lines[1], slide(0)},
               {lines[2], slide(1)},
               {lines[3], slide(2)},
               {lines[4], sparkle(k_sparkleMs)},
               {lines[5], timed([this] { growCard(); })},
               {lines[6], timed(parade)},
               {{}, timed([this] { crossFade(); })}};
}

void ShowOpening::writeOneShow()
{
    const auto& lines = m_screen.m_oneShowLines;
    layOutPanels(m_screen.m_oneShowPanels);
    m_beats = {
        {lines[0], timed([this] { showTitle(); })},
        {lines[1], [this] { m_countUp.startPrizeCountUp(PrizeCountUp::k_withoutFlyers, [this] { onPartDone(); }); }},
        {lines[2], slide(0)},
        {lines[3], slide(1)},
        {lines[4], slide(2)},
        {lines[5], sparkle(k_sparkleMs)},
        {lines[6], timed([this] { sendPanelsOff(); })},
        {{}, timed([this] { crossFade(); })}};
}

void ShowOpening::writeDuel()
{
    const auto& lines = m_screen.m_duelLines;
    layOutPanels(m_screen.m_duelPanels);
    const auto leave = [this] {
        sendPanelsOff();
        crossFade();
    };
    m_beats = {{lines[0], titleAndCountUp(PrizeCountUp::k_withoutFlyers)},
               {lines[1], slide(0)},
               {lines[2], slide(1)},
               {lines[3], sparkle(k_sparkleMs)},
               {lines[4], timed(leave)}};
}

void ShowOpening::writeMultiplayer(std::size_t playerCount)
{
    const auto& lines = m_screen.m_multiplayerLines;
    layOutPanels(m_screen.m_multiplayerPanels);
    m_beats = {{lines[0], titleAndCountUp(PrizeCountUp::k_withoutFlyers)},
               {lines[1], slide(0)},
               {playerCount == 3 ? m_screen.m_threePlayersLine : lines[2], slide(1)},
               {lines[3], slide(2)},
               {lines[4], sparkle(350)},
               {lines[5], timed([this] { sendPanelsOff(); })}};
}

// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

void ShowOpening::layOutPanels(std::span<const FHandle<FPixmap>> pictures)
{
    const auto& images = m_screen.m_openingPanels;
    const int pitch = m_panelHomes[1].x - m_panelHomes[0].x;
    const FPoint indent{static_cast<int>(images.size() - pictures.size()) * pitch / 2, 0};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        images[i]->setImage(pictures[i]);
        m_panels.push_back({images[i], m_panelHomes[i] + indent});
    }
}

ShowOpening::Act ShowOpening::timed(const std::function<void()>& addSteps)
{
    return [=, this] {
        addSteps();
        m_steps->then(0, [this] { onPartDone(); });
    };
}

ShowOpening::Act ShowOpening::titleAndCountUp(PrizeCountUp::Flyers flyers)
{
    return [=, this] {
        showTitle();
        m_countUp.startPrizeCountUp(flyers, [this] { onPartDone(); });
    };
}

ShowOpening::Act ShowOpening::slide(std::size_t panel)
{
    return timed([=, this] {
        m_screen.m_openingIntroImage->setVisible(false);
        slideIn(m_panels.at(panel), k_easeOut);
    });
}

ShowOpening::Act ShowOpening::sparkle(int fadeMs)
{
    return timed([=, this] {
        const auto& [image, rest] = m_panels.back();
        FImage& sparkles = *m_screen.m_openingAnimationImage;
        image->setPosition(rest);
        sparkles.setCenter(FRect::at(rest, image->getSize()).center());
        m_motions.fadeIn(image, {fadeMs});
        m_motions.play(sparkles, m_screen.m_openingSparkleFrames, {.ms = k_sparkleMs});
        m_steps->then(k_sparkleMs, [&sparkles] { sparkles.setVisible(false); });
    });
}

void ShowOpening::showTitle()
{
    m_motions.fadeIn(m_screen.m_openingTitle, {k_titleMs});
}

void ShowOpening::slideIn(const Panel& panel, EasingCurve curve)
{
    constexpr int k_slideMs = 350;
    constexpr int k_settleMs = 75;
    m_steps->then(0, [=, this] {
        panel.image->setPosition(panel.rest + k_entrance);
        m_motions.moveTo(panel.image, panel.rest + k_overshoot, {k_slideMs, curve});
        m_motions.fadeIn(panel.image, {k_slideMs});
    });
    m_steps->then(k_slideMs, [=, this] { m_motions.moveTo(panel.image, panel.rest, {k_settleMs}); });
    wait(k_settleMs);
}

void ShowOpening::growCard()
{
    constexpr int k_growMs = 1000;
    const auto& card = m_screen.m_openingCard;
    const FRect place = card->getRect();
    card->setRect(FRect::around(place.center(), {place.width() / 4, place.height() / 4}));
    m_motions.resizeTo(card, place, {k_growMs, k_easeIn});
    m_motions.fadeIn(card, {k_growMs});
    wait(k_growMs);
}

void ShowOpening::sendPanelsOff()
{
    constexpr int k_exitMs = 400;
    m_steps->then(0, [this] {
        for (const auto& [image, rest] : m_panels) {
            m_motions.moveTo(image, rest - k_entrance, {k_exitMs, k_easeIn});
            m_motions.fadeOut(image, {k_exitMs});
        }
    });
    wait(k_exitMs);
}

void ShowOpening::crossFade()
{
    constexpr int k_fadeMs = 750;
    m_steps->then(0, [this] {
        m_motions.fadeOut(m_screen.m_openingBackdrop, {k_fadeMs});
        m_motions.fadeOut(m_screen.m_openingTitle, {k_fadeMs});
        auto& reveal = m_motions.make<FFadeEffect>();
        reveal.setTargets(m_revealWidgets);
        reveal.fadeTo(255, {k_fadeMs});
    });
    wait(k_fadeMs);
}

void ShowOpening::wait(int ms)
{
    m_steps->then(ms, [] {});
}

void ShowOpening::setRevealWidgets(std::vector<FWatched<FWidget>> widgets)
{
    m_revealWidgets = std::move(widgets);
    for (const auto& widget : m_revealWidgets)
        widget->setAlpha(m_up ? 0 : 255);
}

void ShowOpening::start()
{
    if (!m_up)
        return std::exchange(m_doneHandler, {})();
    bringToFront();
    m_screen.dialogueBox()->bringToFront();
    m_screen.dialogueBox()->setPlacement(DialogueBox::k_docked);
    stepOpening();
}

void ShowOpening::skip()
{
    m_screen.dialogueBox()->stopVoice();
    m_screen.dialogueBox()->clear();
    finish();
}

void ShowOpening::stepOpening()
{
    if (m_beats.empty())
        return finish();
    const Beat beat = std::move(m_beats.front());
    m_beats.pop_front();
    m_partsRunning = beat.line ? 2 : 1;
    if (beat.line)
        m_screen.dialogueBox()->sayLine(*beat.line, makeDelegate(*this, &ShowOpening::onPartDone));
    beat.act();
}

void ShowOpening::onPartDone()
{
    if (--m_partsRunning == 0)
        stepOpening();
}

void ShowOpening::finish()
{
    m_up = false;
    m_steps->clear();
    m_motions.stop();
    m_countUp.stop();
    setVisible(false);
    for (const auto& widget : m_revealWidgets) {
        if (widget)
            widget->setAlpha(255);
    }
    m_screen.dialogueBox()->setDoneHandler({});
    std::exchange(m_doneHandler, {})();
}
