#include "game/pricing/heron/Game_HeronScreen.h"

#include "game/model/players/Profile.h"
#include "game/pricing/heron/AmountInWords.h"
#include "game/widgets/AutoFontLabel.h"

namespace {

constexpr int k_ledgerView = 1;
constexpr int k_chequeView = 2;
constexpr int k_longestShortTotal = 9999;
/// Typed out like any text, it is a pause in which to read the cheque.
constexpr wchar_t k_silence[] = L"           ";

} // namespace

Game_HeronScreen::Game_HeronScreen()
{
    fetchPrize(k_scriptHeron, {.lowest = 1000, .highest = 7999, .gameType = k_screenHeron});
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    m_payee->setFonts({m_payeeFonts.begin(), m_payeeFonts.end()}, m_payee->getSize());
    m_payee->setText(activePlayer()->getName());
    // A cheque of nothing cannot be signed.
    m_dial->setChangeListener([this](int value) { m_sign->setEnabled(value > 0); });
}

void Game_HeronScreen::startGame()
{
    say(m_welcomeLine, k_rules);
}

void Game_HeronScreen::runPhase(HeronPhase phase)
{
    switch (phase) {
    case k_rules: setMood(k_moodIdle); return say(m_rulesLine, k_approachCheque);

    case k_approachCheque: setMood(k_moodThink); return moveToView(k_chequeView, k_explain);
    case k_explain: return say(m_chequeLine, k_entry);
    case k_entry: return awaitAmount();
    case k_writeOut: return writeOut();

    case k_approachLedger: return moveToView(k_ledgerView, k_suspense);
    case k_suspense: return say(m_ledgerLine, k_showCheque);
    case k_showCheque: return showChequeAmount();
    case k_showPrice: return showPrice();
    case k_verdict: return giveVerdict();
    case k_end: return settle();
    }
}

void Game_HeronScreen::awaitAmount()
{
    // The dial's hint rises over the bank's name and the pen's hangs under the pen, so that the payee and the range
    // written on the cheque stay in sight.
    addStackedHints(m_dialHint, m_dial->slot(0), m_signHint, *m_sign, true);
    m_entryPanel->setVisible(true);
    m_dial->setEnabled(true);
    m_sign->setEnabled(false);
    m_sign->setVisible(true);
}

void Game_HeronScreen::onSignClicked(FButton&)
{
    if (!m_dial->isEnabled() || m_dial->getValue() == 0)
        return;
    m_cheque = m_dial->getValue();
    clearPopups();
    m_dial->setEnabled(false);
    setMood(k_moodIdle);
    m_entryPanel->setVisible(false);
    m_sign->setVisible(false);
    m_figures->setText(formatAmount(m_cheque));
    m_signature->setVisible(true);
    say(m_signingLine, k_writeOut);
}

void Game_HeronScreen::writeOut()
{
    say(makeText(k_silence), k_approachLedger);
    m_words->setText(amountInWords(getApplication().numberFormat(), m_cheque));
}

void Game_HeronScreen::showChequeAmount()
{
    setMood(k_moodAnticipation);
    m_chequeEntry->setText(formatAmount(m_cheque));
    say(m_amountLine, k_showPrice);
}

void Game_HeronScreen::showPrice()
{
    m_priceEntry->setText(formatAmount(m_prizeProduct->roundedPrice()));
    say(m_priceLine, k_verdict);
}

void Game_HeronScreen::giveVerdict()
{
    m_verdict = judgeHeron(m_cheque, m_prizeProduct->price);
    if (m_verdict.total > k_longestShortTotal)
        m_totalEntry->setFont(m_longTotalFont);
    m_totalEntry->setText(formatAmount(m_verdict.total));
    setMood(m_verdict.won() ? k_moodWinBig : k_moodLoseBig);
    m_verdict.won() ? playWinTicks() : playLoseSound();
    say(m_verdict.won() ? m_wonLine : m_lostLine, k_end);
}

void Game_HeronScreen::settle()
{
    if (!m_verdict.won()) {
        playApplause();
        m_lossStamp->setVisible(true);
        return lose();
    }
    getApplication().crowd().settleCrowd();
    m_cashWon.push_back(m_cheque);
    winPrize();
}
