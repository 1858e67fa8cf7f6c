#include "game/pricing/godwit/Game_GodwitScreen.h"

#include "game/model/GameLog.h"
#include "game/widgets/ContestantPanel.h"

namespace {

constexpr FTiming k_coverTiming{1000};
constexpr FTiming k_captionFade{300};
constexpr int k_countUpMs = 300;
constexpr int k_countDownMs = 700;
constexpr int k_revealCheerMs = 6000;
constexpr int k_winTicks = 8;

} // namespace

Game_GodwitScreen::Game_GodwitScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    splitPrice();
}

void Game_GodwitScreen::splitPrice()
{
    for (std::size_t place = 0; place < GodwitBoard::k_places; ++place) {
        gameLog.write("Price of car {}: {}", place + 1, m_board.digit(place));
        m_digitImages[place]->setImage(m_digitPictures[static_cast<std::size_t>(m_board.digit(place))]);
    }
}

GodwitBoard Game_GodwitScreen::dealBoard()
{
    fetchPrize(k_scriptGodwit,
               {.lowest = 11111, .highest = 99999, .category = k_categoryCar, .gameType = k_screenGodwit});
    return GodwitBoard(m_prizeProduct->roundedPrice());
}

void Game_GodwitScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_openingLine, k_tokens);
}

void Game_GodwitScreen::runPhase(GodwitPhase phase)
{
    switch (phase) {
    case k_tokens: return showTokens();
    case k_start: return say(m_startLine, k_firstDigit);
    case k_firstDigit: return moveCover(k_ask);

    case k_ask: return askForDigit();
    case k_reaction:
        setMood(k_moodAnticipation);
        getApplication().setPlaceholder(L"{digit}", std::to_wstring(m_guess));
        return say(m_reactionLines[m_board.place() - 1]);
    case k_reveal: return moveCover(k_judge);
    case k_judge: return judge();
    case k_goodReveal: return commentOnGood();
    case k_badReveal: return commentOnBad();
    case k_afterReveal: return afterReveal();
    case k_payTokens: return payTokens();
    case k_lost: return loseCar();
    case k_won: return winCar();
    }
}

/// The tokens join the contestant's panel and are counted out while the host explains them.
void Game_GodwitScreen::showTokens()
{
    const Step both = afterAll(2, k_start);
    say(m_tokensLine, both);
    m_contestantPanel->addWidget(m_tokenPanel);
    m_timesLabel->setText(L"x");
    for (const FHandle<FWidget>& part : tokenParts()) {
        part->setVisible(true);
        part->bringToFront();
    }
    showCount(0);
    countTokensUp(both);
}

void Game_GodwitScreen::countTokensUp(Step done)
{
    showCount(m_shownCount + 1);
    playSound(m_tokenSound);
    if (m_shownCount == GodwitBoard::k_tokens)
        m_count->after(k_countUpMs, [this, done] { goTo(done); });
    else
        m_count->after(k_countUpMs, [this, done] { countTokensUp(done); });
}

void Game_GodwitScreen::countTokensDown(Step done)
{
    showCount(m_shownCount - 1);
    playSound(m_tokenSound);
    if (m_shownCount == m_board.tokens())
        m_count->after(k_countDownMs, [this, done] { goTo(done); });
    else
        m_count->after(k_countDownMs, [this, done] { countTokensDown(done); });
}

void Game_GodwitScreen::showCount(int count)
{
    m_shownCount = count;
    m_tokenCountLabel->setText(std::to_wstring(count));
}

/// The shutter comes up onto the rail, whose caption makes way for it until it is put away.
void Game_GodwitScreen::moveCover(Step next)
{
    playSound(m_coverSound);
    fade(m_boardCaption, 0, k_captionFade);
    slide(m_covers[m_coverIndex], m_digitSpots[m_coverIndex]->getPosition(), k_coverTiming, std::move(next));
}

void Game_GodwitScreen::askForDigit()
{
    clearPopups();
    addHint(m_digitHint, PopupSide::k_rightRising, *m_digitHintSpot);
    setMood(k_moodThink);
    m_covers[m_coverIndex++]->setVisible(false);
    fade(m_boardCaption, 255, k_captionFade);
    m_asking = true;
    setNumberButtonsVisible(true);
    remark(m_askLines[m_board.place() - 1]);
}

void Game_GodwitScreen::chooseDigit(int digit)
{
    if (!std::exchange(m_asking, false))
        return;
    clearPopups();
    m_guess = digit;
    setNumberButtonsVisible(false);
    queuePhases({k_reaction, k_reveal});
    nextPhase();
}

void Game_GodwitScreen::setNumberButtonsVisible(bool visible)
{
    for (const FHandle<FButton>& button : m_numberButtons) {
        button->setEnabled(visible);
        button->setVisible(visible);
    }
}

void Game_GodwitScreen::judge()
{
    m_revealed = m_board.digit(m_board.place());
    const Comment comment = m_board.guess(m_guess);
    goTo(comment == Comment::k_good ? k_goodReveal : k_badReveal);
}

void Game_GodwitScreen::commentOnGood()
{
    if (m_board.guessesLeft() == 0 && m_board.tokens() > 0)
        setMood(k_moodWinBig);
    else
        setMood(m_board.lastDifference() == 0 ? k_moodWinSmall : k_moodClap);
    say(m_goodLines[static_cast<std::size_t>(m_revealed - 1)], k_afterReveal);
}

void Game_GodwitScreen::commentOnBad()
{
    setMood(m_board.tokens() <= 0 ? k_moodLoseBig : k_moodLoseSmall);
    say(m_badLines[static_cast<std::size_t>(m_revealed - 1)], k_afterReveal);
}

void Game_GodwitScreen::afterReveal()
{
    gameLog.write(" Remaining: {} Guess: {} Price Difference: {} Step :{}", m_board.tokens(), m_board.place(),
                  m_board.lastDifference(), m_board.guessesLeft());
    getApplication().crowd().raiseCrowdForDuration(k_revealCheerMs);
    if (m_board.isLost())
        return goTo(k_lost);
    if (m_board.lastDifference() == 0)
        return say(m_exactLine, m_board.guessesLeft() > 0 ? k_payTokens : k_won);
    goTo(k_payTokens);
}

void Game_GodwitScreen::payTokens()
{
    const GodwitPhase next = m_board.guessesLeft() > 0 ? k_ask : k_won;
    if (m_board.lastDifference() == 0)
        return goTo(next);
    const Step both = afterAll(2, next);
    say(m_differenceLines[static_cast<std::size_t>(m_board.lastDifference() - 1)], both);
    countTokensDown(both);
}

void Game_GodwitScreen::putTokensAway()
{
    m_contestantPanel->removeWidget(m_tokenPanel);
    for (const FHandle<FWidget>& part : tokenParts())
        part->setVisible(false);
    setNumberButtonsVisible(false);
}

void Game_GodwitScreen::loseCar()
{
    putTokensAway();
    commiserate();
    // The digits still covered are not lifted: the host names the whole price.
    setAmount(L"{price}", m_prizeProduct->roundedPrice());
    remark(m_lostLine);
    lose(Grade::k_loss);
}

/// The car is filed at its price and a dollar for each token beyond the first: a copy, since the show's own car
/// keeps its price for the next play.
void Game_GodwitScreen::winCar()
{
    putTokensAway();
    getApplication().crowd().settleCrowd();
    playWinTicks(k_winTicks);
    setMood(k_moodWinBig);
    remark(m_wonLine);
    Product car = *m_prizeProduct;
    car.price += static_cast<float>(m_board.bonusDollars());
    m_prizesWon.push_back(makeHandle<const Product>(std::move(car)));
    win(Grade::k_neutral);
}
