#include "game/pricing/kittiwake/Game_KittiwakeScreen.h"

#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"

namespace {

constexpr int k_hornGapMs = 500;
constexpr int k_winTicks = 8;
/// From a button's side and bottom to where its round end leaves room for a bubble's tail.
constexpr int k_roundEnd = 6;
/// From a drum's side to the outer edge of the well round it.
constexpr int k_drumRim = 3;

} // namespace

Game_KittiwakeScreen::Game_KittiwakeScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    for (std::size_t column = 0; column < KittiwakeBoard::k_columns; ++column)
        gameLog.write("Digit {}: price {} shown {}", column, m_board.priceDigit(column), m_board.shownDigit(column));
    for (FHandle<FRectEffect>& effect : m_rollEffects)
        effect = makeEffect<FRectEffect>();
    for (FHandle<FFadeEffect>& fade : m_flashFades)
        fade = makeEffect<FFadeEffect>();
    updateDigitImages();
    for (std::size_t place = 0; place < KittiwakeBoard::k_columns; ++place)
        m_shownImages[place]->setRect(m_choiceMarks[place]->getRect());
    startFlashing();
}

KittiwakeBoard Game_KittiwakeScreen::dealBoard()
{
    fetchPrize(k_scriptPrize5, {.lowest = 10000, .highest = 99999, .gameType = k_screenKittiwake});
    return KittiwakeBoard(m_prizeProduct->roundedPrice(), service<FRandom>());
}

/// A right choice rests in the window with the very picture that the reveal uncovers under it.
void Game_KittiwakeScreen::updateDigitImages()
{
    for (std::size_t column = 0; column < KittiwakeBoard::k_columns; ++column) {
        const std::size_t place = placeOf(column);
        const auto digit = [&](Choice choice) { return static_cast<std::size_t>(m_board.digitFor(column, choice)); };
        m_shownImages[place]->setImage(m_plainDigits[digit(Choice::k_none)]);
        m_upImages[place]->setImage(m_upDigits[digit(Choice::k_higher)]);
        m_downImages[place]->setImage(m_downDigits[digit(Choice::k_lower)]);
        const auto& priceDigits = m_board.isPriceHigher(column) ? m_upDigits : m_downDigits;
        m_priceImages[place]->setImage(priceDigits[static_cast<std::size_t>(m_board.priceDigit(column))]);
    }
}

void Game_KittiwakeScreen::startGame()
{
    setMood(k_moodIdle);
    goTo(k_gameIntro);
}

void Game_KittiwakeScreen::runPhase(KittiwakePhase phase)
{
    switch (phase) {
    case k_gameIntro: return say(m_openingLine, k_instruction);
    case k_instruction: return say(m_instructionLine, k_textDigit);
    case k_textDigit:
        // The marquee has shown off the board; it stops at the end of its fade.
        m_flashing = false;
        return say(m_promptLines[placeOf(m_column)], k_setDigit);
    case k_setDigit: return askForDigit();
    case k_passOneDone: m_secondPass = true; return say(m_passDoneLine, k_hornSFX);
    case k_hornSFX:
        m_hornsLeft = m_board.countCorrect();
        if (m_hornsLeft < static_cast<int>(KittiwakeBoard::k_columns))
            setMood(k_moodLoseSmall);
        return honk();
    case k_hornResult: return countHorns();
    case k_playPhase2Text: return say(m_secondPassLine, k_playPhase2);
    case k_playPhase2: return offerSwitches();
    case k_priceReveal: m_column = KittiwakeBoard::k_columns - 1; return say(m_revealLine, k_priceRevealDigit);
    case k_priceRevealDigit:
        if (placeOf(m_column) < 2)
            setMood(k_moodAnticipation);
        return say(m_revealDigitLines[placeOf(m_column)], k_priceRevealDigitMatch);
    case k_priceRevealDigitMatch: return slideCover(1, k_priceRevealDigitCheck);
    case k_priceRevealDigitCheck: return checkDigit();
    case k_winning: return winGame();
    case k_losing: return loseGame();
    }
}

void Game_KittiwakeScreen::askForDigit()
{
    clearPopups();
    addPopup(choiceHintAt(placeOf(m_column)));
    setMood(k_moodThink);
    m_choosing = true;
    updateChoiceButtons();
}

/// Over the drums stands the prize, right of them the legend, left of the board the contestant: the bubble hangs under
/// the drums, over the cover, from the round end of the asked drum's down button. It opens to the right, but from the
/// last three drums, which stand too near the legend, to the left, where the board leaves room for it.
FHandle<MessagePopup> Game_KittiwakeScreen::choiceHintAt(std::size_t place) const
{
    const FRect down = m_downButtons[place]->screenRect();
    const bool toTheRight = place < 2;
    return makeHandle<MessagePopup>(*this, m_choiceHint,
                                    toTheRight ? PopupSide::k_rightHanging : PopupSide::k_leftHanging,
                                    MessagePopup::Anchor({toTheRight ? down.right - k_roundEnd : down.left + k_roundEnd,
                                                          down.bottom - k_roundEnd}));
}

void Game_KittiwakeScreen::choose(std::size_t column, Choice choice)
{
    const bool firstPass = m_choosing && column == m_column;
    const bool switching = m_switching && m_board.choice(column) != choice;
    if (m_rolling || !(firstPass || switching))
        return;
    const bool up = choice == Choice::k_higher;
    m_board.choose(column, choice);
    gameLog.write("Digit {}: {}", column, up ? "up" : "down");
    if (firstPass) {
        m_choosing = false;
        clearPopups();
        setMood(k_moodIdle);
        // The next step waits for both the line and the roll.
        queuePhases({column > 0 ? Step(k_textDigit) : Step(k_passOneDone)});
        if (column > 0)
            --m_column;
        say(up ? m_higherLine : m_lowerLine, &Game_KittiwakeScreen::onPartDone);
    } else {
        // A switch changes nothing but the digit: the player goes on switching until the reveal is asked for.
        remark(up ? m_changedHigherLine : m_changedLowerLine);
    }
    if (up)
        rollUp(column);
    else
        rollDown(column);
}

void Game_KittiwakeScreen::onPartDone()
{
    if (++m_doneCount < 2)
        return;
    m_doneCount = 0;
    nextPhase();
}

void Game_KittiwakeScreen::honk()
{
    if (m_hornsLeft == 0)
        return goTo(k_hornResult);
    playSound(m_hornSound);
    --m_hornsLeft;
    m_hornTimer->after(k_hornGapMs, [this] { honk(); });
}

void Game_KittiwakeScreen::countHorns()
{
    const int right = m_board.countCorrect();
    if (right < static_cast<int>(KittiwakeBoard::k_columns))
        return say(m_countLines[static_cast<std::size_t>(right)], k_playPhase2Text);
    playWinTicks(k_winTicks);
    setMood(k_moodWinBig);
    m_wonInFirstPass = true;
    say(m_countLines[static_cast<std::size_t>(right)], k_winning);
    slideCover(static_cast<int>(KittiwakeBoard::k_columns));
}

void Game_KittiwakeScreen::offerSwitches()
{
    setMood(k_moodThink);
    m_switching = true;
    updateChoiceButtons();
    addSwitchHints();
}

/// Each drum shows one button, above or below it, so that a bubble beside either row of buttons would hide some of
/// them: the digit's bubble opens left of the board, over the contestant's body, its tail on the middle of the first
/// drum. The reveal button's bubble opens left of it, above the board, between the contestant and the button.
void Game_KittiwakeScreen::addSwitchHints()
{
    clearPopups();
    const FRect first = m_drums[0]->screenRect();
    addHint(m_choiceHint, PopupSide::k_leftHanging, MessagePopup::Anchor({first.left - k_drumRim, first.center().y}));
    const FRect submit = m_submitAnchor->screenRect();
    addHint(m_submitHint, PopupSide::k_leftRising,
            MessagePopup::Anchor({submit.left, submit.top + submit.height() / 2}));
}

void Game_KittiwakeScreen::onSubmit(FButton&)
{
    if (!m_switching || m_rolling)
        return;
    m_switching = false;
    clearPopups();
    updateChoiceButtons();
    goTo(k_priceReveal);
}

void Game_KittiwakeScreen::checkDigit()
{
    if (!m_board.isRight(m_column)) {
        setMood(k_moodLoseBig);
        // The digits after the wrong one stay under the cover: the host names the whole price.
        setAmount(L"{price}", m_prizeProduct->roundedPrice());
        return say(m_wrongLine, k_losing);
    }
    if (m_column == 0) {
        setMood(k_moodWinBig);
        playWinTicks(k_winTicks);
        return say(m_rightLine, k_winning);
    }
    --m_column;
    say(m_rightLine, k_priceRevealDigit);
}

void Game_KittiwakeScreen::winGame()
{
    getApplication().crowd().settleCrowd();
    startFlashing();
    if (!m_wonInFirstPass)
        say(m_wonLine);
    winPrize(Grade::k_neutral);
}

void Game_KittiwakeScreen::loseGame()
{
    playApplause();
    lose(Grade::k_loss);
}

bool Game_KittiwakeScreen::showsButton(std::size_t column, bool higher) const
{
    const bool asked = m_choosing && column == m_column;
    return asked || (m_switching && (m_board.choice(column) == Choice::k_higher) != higher);
}

void Game_KittiwakeScreen::updateChoiceButtons()
{
    for (std::size_t column = 0; column < KittiwakeBoard::k_columns; ++column) {
        const bool up = showsButton(column, true);
        const bool down = showsButton(column, false);
        const std::size_t place = placeOf(column);
        m_upButtons[place]->setVisible(up);
        m_upButtons[place]->setEnabled(up && !m_rolling);
        m_downButtons[place]->setVisible(down);
        m_downButtons[place]->setEnabled(down && !m_rolling);
    }
    m_submitButton->setVisible(m_switching);
    m_submitButton->setEnabled(m_switching && !m_rolling);
}

void Game_KittiwakeScreen::resetInputState()
{
    PhasedGame::resetInputState();
    m_flashing = false;
    for (const FHandle<FFadeEffect>& fade : m_flashFades) {
        fade->stop();
        fade->clearCompletionListeners();
    }
}
