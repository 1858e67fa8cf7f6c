#include "game/pricing/kittiwake/Game_KittiwakeScreen.h"

namespace {

constexpr FTiming k_rollTiming{300};
constexpr FTiming k_coverTiming{300};
constexpr FTiming k_flashTiming{500};
constexpr int k_coverGap = 6;

} // namespace

void Game_KittiwakeScreen::rollUp(std::size_t column)
{
    static constexpr std::array k_first{k_rollUpNear, k_rollUpIn};
    // A switch rolls back through the shown digit, and on to the other choice.
    static constexpr std::array k_switch{k_rollDownNear, k_rollHome, k_rollUpNear, k_rollUpIn};
    roll(column, m_secondPass ? std::span<const RollStep>(k_switch) : std::span<const RollStep>(k_first));
}

void Game_KittiwakeScreen::rollDown(std::size_t column)
{
    static constexpr std::array k_first{k_rollDownNear, k_rollDownIn};
    static constexpr std::array k_switch{k_rollUpNear, k_rollHome, k_rollDownNear, k_rollDownIn};
    roll(column, m_secondPass ? std::span<const RollStep>(k_switch) : std::span<const RollStep>(k_first));
}

/// Each step moves the column's three digits and their rims from marker to marker; the buttons wait for the end.
void Game_KittiwakeScreen::roll(std::size_t column, std::span<const RollStep> steps)
{
    m_rolling = true;
    updateChoiceButtons();
    m_animatedDigit = column;
    m_rollSteps = steps;
    m_rollStep = 0;
    const std::size_t place = placeOf(column);
    const std::array<FHandle<FWidget>, 6> widgets{m_upImages[place], m_shownImages[place], m_downImages[place],
                                                  m_upRims[place],   m_shownRims[place],   m_downRims[place]};
    for (std::size_t index = 0; index < widgets.size(); ++index)
        m_rollEffects[index]->setTarget(widgets[index]);
    runRollStep();
}

void Game_KittiwakeScreen::runRollStep()
{
    const RollStep& step = m_rollSteps[m_rollStep++];
    const bool last = m_rollStep == m_rollSteps.size();
    // All six take the same time, so the last to be updated ends the step.
    m_rollEffects.back()->setCompletionListener(last ? queued([this] { onRollDone(); })
                                                     : queued([this] { runRollStep(); }));
    const std::array places{step.up, step.shown, step.down};
    for (std::size_t index = 0; index < m_rollEffects.size(); ++index)
        m_rollEffects[index]->animateRect(marker(m_animatedDigit, places[index % 3])->getRect(), k_rollTiming);
}

void Game_KittiwakeScreen::onRollDone()
{
    m_rolling = false;
    updateChoiceButtons();
    onPartDone();
}

const FHandle<FPlaceholder>& Game_KittiwakeScreen::marker(std::size_t column, Place place) const
{
    const std::size_t index = placeOf(column);
    switch (place) {
    case Place::k_upFar: return m_upFarMarks[index];
    case Place::k_upNear: return m_upNearMarks[index];
    case Place::k_choice: return m_choiceMarks[index];
    case Place::k_downNear: return m_downNearMarks[index];
    case Place::k_downFar: break;
    }
    return m_downFarMarks[index];
}

/// The cover starts over the whole price, and each step uncovers one more digit from the left.
void Game_KittiwakeScreen::slideCover(int steps, Step next)
{
    const int width = m_priceImages[0]->getRect().width() + k_coverGap;
    const FPoint from = m_cover->getPosition();
    slide(m_cover, {from.x + steps * width, from.y}, k_coverTiming, std::move(next));
}

/// The two halves of the marquee take turns, a second for each round, while `m_flashing` holds.
void Game_KittiwakeScreen::startFlashing()
{
    m_flashing = true;
    for (std::size_t index = 0; index < m_flashFades.size(); ++index) {
        m_flashFades[index]->setTarget(m_flashImages[index]);
        m_flashImages[index]->setAlpha(index == 0 ? 0 : 255);
        m_flashImages[index]->setVisible(true);
    }
    flashIn();
}

void Game_KittiwakeScreen::flashIn()
{
    m_flashFades[1]->setCompletionListener(m_flashing ? queued([this] { flashOut(); })
                                                      : queued([this] { hideFlash(); }));
    m_flashFades[0]->fadeTo(255, k_flashTiming);
    m_flashFades[1]->fadeTo(0, k_flashTiming);
}

void Game_KittiwakeScreen::flashOut()
{
    m_flashFades[1]->setCompletionListener(m_flashing ? queued([this] { flashIn(); })
                                                      : queued([this] { hideFlash(); }));
    m_flashFades[0]->fadeTo(0, k_flashTiming);
    m_flashFades[1]->fadeTo(255, k_flashTiming);
}

void Game_KittiwakeScreen::hideFlash()
{
    for (const FHandle<FImage>& image : m_flashImages)
        image->setVisible(false);
}
