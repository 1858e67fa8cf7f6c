#include "game/pricing/magpie/Game_MagpieScreen.h"

#include "framework/core/FRandom.h"
#include "game/widgets/ContestantPanel.h"

namespace {

constexpr std::size_t k_digitsPerDial = 3;
constexpr int k_shopView = 0;
constexpr int k_firstItemView = 1;
constexpr FTiming k_shutterTiming{1000};
constexpr FTiming k_tagTiming{500};
constexpr int k_prizeDelayMs = 2000;
constexpr int k_musicFadeMs = 4000;
constexpr int k_anticipationMs = 2000;
constexpr int k_priceShownMs = 1000;
constexpr int k_betweenPricesMs = 500;

} // namespace

Game_MagpieScreen::Game_MagpieScreen() : m_prizeIndex(service<FRandom>().index(k_magpiePrizes.size()))
{
    const ProductQuery groceries{
        .highest = 5, .category = k_categoryGrocery, .gameType = k_screenMagpie, .count = k_magpieItems};
    const ProductList products = fetchProducts(k_scriptMagpie, k_lineItems, {groceries});
    for (std::size_t index = 0; index < k_magpieItems; ++index) {
        const auto marks = std::span(m_digitSlots).subspan(index * k_digitsPerDial, k_digitsPerDial);
        const auto dial = m_set->makeChild<DigitDisplay>(*this, DigitDisplay::slotsOf(marks));
        dial->placeBehind(marks.front());
        m_items.push_back({products[index], placeProduct(products[index], *m_windows[index]), dial});
    }
    lightArcade(m_lightRig);

    FRandom& random = service<FRandom>();
    auto middleLines = m_middleItemLines;
    random.shuffle(middleLines);
    m_questions = {random.pick(m_firstItemLines), middleLines[0], middleLines[1], random.pick(m_lastItemLines)};
}

void Game_MagpieScreen::startGame()
{
    setMood(k_moodIdle);
    const int prize = k_magpiePrizes[m_prizeIndex];
    setAmount(L"{bigPrize}", prize);
    sayOpening(m_prizeLines[m_prizeIndex], {prize, k_prizeDelayMs, m_prizeAmount->getCenter()}, k_rules);
}

void Game_MagpieScreen::runPhase(MagpiePhase phase)
{
    switch (phase) {
    case k_rules: return explainRules();
    case k_start: return say(m_startLines, k_approach);

    case k_approach:
        // The close views of the items pass over where the contestant stands, so they step out of them and come back
        // for the bill, which shows the whole shop.
        m_dialogueBox->clear();
        m_contestantPanel->slideAside(k_viewTiming);
        return moveToView(k_firstItemView + static_cast<int>(m_current), k_openShutter);
    case k_openShutter: return moveShutter(Cover::k_open, m_slideSound, k_present);
    case k_present: return presentProduct(item().window, k_ask);
    case k_ask: return askForPrice();
    case k_guess: return awaitGuess();
    case k_closeTag: return moveTag(Cover::k_closed, k_closeShutter);
    case k_closeShutter: return moveShutter(Cover::k_closed, m_slideSound, k_nextItem);
    case k_nextItem: return nextItem();

    case k_suspense: setMoodFor(k_moodAnticipation, k_anticipationMs); return say(m_suspenseLine, k_revealItem);
    case k_revealItem: return revealItem();
    case k_revealPrice: return moveTag(Cover::k_open, k_addPrice);
    case k_addPrice: return addPrice();
    case k_nextPrice: return nextPrice();
    case k_verdict: return giveVerdict();
    case k_end: return endGame({m_verdict.grade, m_verdict.won()});
    }
}

void Game_MagpieScreen::moveShutter(Cover cover, const FHandle<FSample>& sound, Step next)
{
    const FHandle<FImage>& shutter = m_shutters[m_current];
    playSound(sound);
    slide(shutter, {0, cover == Cover::k_open ? -shutter->getHeight() : 0}, k_shutterTiming, std::move(next));
}

void Game_MagpieScreen::moveTag(Cover cover, Step next)
{
    const FHandle<FImage>& tag = m_tags[m_current];
    playSound(m_flipSound);
    slide(tag, {0, cover == Cover::k_open ? tag->getHeight() : 0}, k_tagTiming, std::move(next));
}

void Game_MagpieScreen::explainRules()
{
    setMood(k_moodIdle);
    say(m_rulesLine, k_start);
}

void Game_MagpieScreen::askForPrice()
{
    getApplication().sound().fadeOutMusic(k_musicFadeMs);
    remark(m_questions[m_current]);
    moveTag(Cover::k_open, k_guess);
}

void Game_MagpieScreen::awaitGuess()
{
    DigitDisplay& dial = *item().dial;
    addHint(m_upHint, PopupSide::k_leftRising, dial.slot(0));
    addHint(m_downHint, PopupSide::k_rightRising, dial.slot(k_digitsPerDial - 1));
    addHint(m_confirmHint, PopupSide::k_rightRising, *m_confirm);
    setMood(k_moodThink);
    m_confirm->setVisible(true);
    dial.setEnabled(true);
}

void Game_MagpieScreen::onConfirm(FButton&)
{
    DigitDisplay& dial = *item().dial;
    if (!dial.isEnabled())
        return;
    if (dial.getValue() == 0)
        return remark(m_zeroText);

    dial.setEnabled(false);
    m_confirm->setVisible(false);
    clearPopups();
    playWinSound();
    setMood(k_moodIdle);
    m_guessedCents += dial.getValue();
    setCents(L"{guessPrice}", dial.getValue());
    say(m_guessText, k_closeTag);
}

void Game_MagpieScreen::nextItem()
{
    if (++m_current < m_items.size())
        return goTo(k_approach);
    m_current = 0;
    showTotal(*m_guessTotal, m_guessedCents);
    m_contestantPanel->slideHome(k_viewTiming);
    moveToView(k_shopView, k_suspense);
}

void Game_MagpieScreen::revealItem()
{
    item().dial->setValue(item().product->priceInCents());
    say(m_revealLines[m_current], k_revealPrice);
    moveShutter(Cover::k_open, m_flipSound, nothing);
}

void Game_MagpieScreen::addPrice()
{
    const int cents = item().product->priceInCents();
    setMood(k_moodIdle);
    playWinSound();
    m_trueCents += cents;
    showTotal(*m_priceTotal, m_trueCents);
    setCents(L"{itemPrice}", cents);
    remark(m_priceText);
    wait(k_priceShownMs, k_nextPrice);
}

void Game_MagpieScreen::nextPrice()
{
    if (m_current + 1 == m_items.size())
        return sayUnwritten(m_differenceVoice, k_verdict);
    ++m_current;
    setMoodFor(k_moodAnticipation, k_anticipationMs);
    wait(k_betweenPricesMs, k_revealItem);
}

void Game_MagpieScreen::showTotal(FLabel& display, int cents)
{
    display.setText(formatShownCents(cents));
}

void Game_MagpieScreen::giveVerdict()
{
    m_verdict = judgeMagpie(m_guessedCents, m_trueCents);
    m_resultData.push_back(m_verdict.differenceInCents);
    m_priceCaption->setText(m_differenceCaption);
    showTotal(*m_priceTotal, m_verdict.differenceInCents);
    setCents(L"{difference}", m_verdict.differenceInCents);
    if (!m_verdict.won()) {
        commiserate();
        m_lossBanner->setVisible(true);
        return say(m_lostLine, k_end);
    }
    celebrate();
    m_winBanner->setVisible(true);
    m_cashWon.push_back(k_magpiePrizes[m_prizeIndex]);
    for (const Item& bought : m_items)
        paySmallItem(*bought.product);
    say(m_wonLine, k_end);
}
