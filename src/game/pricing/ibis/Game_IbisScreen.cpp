#include "game/pricing/ibis/Game_IbisScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"

namespace {

constexpr int k_boardView = 1;
constexpr FTiming k_viewMove{600, EasingCurve::k_easeOut};
constexpr FTiming k_liftTiming{400};
constexpr FTiming k_dropTiming{400};
constexpr Crowd::Raise k_pairCheer{.durationMs = 5000, .level = 64};

std::wstring twoDigits(int number)
{
    return (number < 10 ? L"0" : L"") + std::to_wstring(number);
}

FPoint raised(FPoint point, const FWidget& by)
{
    return point - FPoint{0, by.getHeight()};
}

} // namespace

Game_IbisScreen::Game_IbisScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    for (std::size_t pair = 0; pair < m_pairCards.size(); ++pair)
        hideAbove(m_pairCards[pair], m_priceLabels[pair]);
    for (std::size_t slot = 0; slot < m_strikeCards.size(); ++slot)
        hideAbove(m_strikeCards[slot], m_strikeNumbers[slot]);
    for (std::size_t panel = 0; panel < k_ibisPanels; ++panel) {
        m_panelButtons[panel] = m_panelContainer->makeChild<BlinkingButton>(m_panelGlow, m_hoverSound);
        m_panelButtons[panel]->joinGroup(*m_panels[panel]);
        m_panelButtons[panel]->setHitRect(m_panels[panel]->getRect());
        m_panelButtons[panel]->button().setClickListener(then([this, panel] { onPanelClicked(panel); }));
    }
    BlinkingButton::formGroup(m_panelButtons);
    showBoard();
}

void Game_IbisScreen::showBoard()
{
    for (std::size_t panel = 0; panel < k_ibisPanels; ++panel) {
        m_panelNumbers[panel]->setText(twoDigits(m_board.value(panel)));
        const IbisPick kind = m_board.kindOf(panel);
        m_panelBacks[panel]->setImage(kind == IbisPick::k_decoy ? m_backDecoy : m_backs[kind == IbisPick::k_lastPair]);
    }
    m_priceLabels[0]->setText(twoDigits(m_board.firstPair()));
    m_priceLabels[1]->setText(twoDigits(m_board.lastPair()));
    m_priceLabels[2]->setText(std::to_wstring(m_board.middleDigit()));
    gameLog.write("Ibis price: {} {} {}", m_board.firstPair(), m_board.middleDigit(), m_board.lastPair());
}

IbisBoard Game_IbisScreen::setupBoard()
{
    fetchPrize(k_scriptIbis, {.lowest = 10000, .highest = 99999, .gameType = k_screenIbis});
    return IbisBoard::deal(m_prizeProduct->roundedPrice(), service<FRandom>());
}

/// The cards of the price and of the strikes wait, unseen, one card's height above the places that they drop to.
void Game_IbisScreen::hideAbove(const FHandle<FWidget>& card, const FHandle<FWidget>& label)
{
    card->setPosition(raised(card->getPosition(), *card));
    label->setPosition(raised(label->getPosition(), *card));
    card->setAlpha(0);
    label->setAlpha(0);
}

void Game_IbisScreen::startGame()
{
    setPlayerPlaceholder(*activePlayer());
    setMood(k_moodIdle);
    say(m_welcomeLine, k_secondLine);
}

void Game_IbisScreen::runPhase(IbisPhase phase)
{
    switch (phase) {
    case k_secondLine: return say(m_secondLine, k_moveView);
    case k_moveView: return moveToView(k_boardView, k_thirdLine, k_viewMove);
    case k_thirdLine: return say(m_thirdLine, k_liftCover);
    case k_liftCover: return liftCover();
    case k_firstPick:
    case k_nextPick: return offerPick();
    case k_revealPick: return revealPick();
    case k_pairFound: return pairFound();
    case k_wrongLine: return say(m_wrongLines, k_strike);
    case k_strike: return strike();
    case k_awardCash: return awardCash();
    case k_lose: return lose(Grade::k_loss);
    case k_win: return winGame();
    }
}

void Game_IbisScreen::resetInputState()
{
    PricingGameScreen::resetInputState();
    m_inputEnabled = false;
    setPanelsClickable(false);
}

void Game_IbisScreen::liftCover()
{
    playSound(m_liftSound);
    const Step both = afterAll(2, k_firstPick);
    slide(m_cover, raised(m_cover->getPosition(), *m_cover), k_liftTiming, both);
    fade(m_cover, 0, k_liftTiming, both);
}

/// The prompt stays up until a panel is clicked.
void Game_IbisScreen::offerPick()
{
    setMood(k_moodThink);
    remark(m_pickPrompts);
    m_inputEnabled = true;
    showPickPopup();
    setPanelsClickable(true);
}

void Game_IbisScreen::onPanelClicked(std::size_t panel)
{
    if (!m_inputEnabled || m_board.isLifted(panel))
        return;
    m_inputEnabled = false;
    setMood(k_moodAnticipation);
    clearPopups();
    setPanelsClickable(false);
    m_selectedPanel = panel;
    say(m_pickMadeLines, k_revealPick);
}

void Game_IbisScreen::revealPick()
{
    gameLog.write("Clicked on {} panel", m_selectedPanel);
    m_revealed = m_board.lift(m_selectedPanel);
    if (m_revealed != IbisPick::k_decoy) {
        setMood(k_moodWinSmall);
        return revealPanel(m_selectedPanel, &Game_IbisScreen::onPairRevealed);
    }
    setMood(m_board.isLost() ? k_moodLoseBig : k_moodClap);
    revealPanel(m_selectedPanel, k_wrongLine);
}

/// The front lifts by its own height and fades, and the back shows what the panel hid.
void Game_IbisScreen::revealPanel(std::size_t panel, Step next)
{
    playSound(m_liftSound);
    const Step both = afterAll(4, std::move(next));
    for (const FHandle<FWidget>& part : {FHandle<FWidget>(m_panels[panel]), FHandle<FWidget>(m_panelNumbers[panel])}) {
        slide(part, raised(part->getPosition(), *m_panels[panel]), k_liftTiming, both);
        fade(part, 0, k_liftTiming, both);
    }
}

void Game_IbisScreen::dropIn(const FHandle<FWidget>& card, const FHandle<FWidget>& label, Step next)
{
    playSound(m_dropSound);
    const Step all = afterAll(4, std::move(next));
    const FPoint offset{0, card->getHeight()};
    slide(card, card->getPosition() + offset, k_dropTiming, all);
    slide(label, label->getPosition() + offset, k_dropTiming, all);
    fade(card, 255, k_dropTiming, all);
    fade(label, 255, k_dropTiming, all);
}

void Game_IbisScreen::onPairRevealed()
{
    m_panels[m_selectedPanel]->setVisible(false);
    const std::size_t pair = m_revealed == IbisPick::k_lastPair;
    dropIn(m_pairCards[pair], m_priceLabels[pair], k_pairFound);
}

void Game_IbisScreen::pairFound()
{
    if (!m_board.isWon()) {
        setMood(k_moodWinSmall);
        getApplication().crowd().raiseCrowd(k_pairCheer);
        return say(m_revealed == IbisPick::k_firstPair ? m_firstPairLine : m_lastPairLine, k_nextPick);
    }
    celebrate();
    say(m_bothPairsLine, k_win);
}

/// The decoy's number drops into the next strike slot, to the sound of a right answer: it is money.
void Game_IbisScreen::strike()
{
    playWinSound();
    m_panels[m_selectedPanel]->setVisible(false);
    const auto slot = static_cast<std::size_t>(m_board.strikes() - 1);
    m_strikeNumbers[slot]->setText(formatAmount(m_board.value(m_selectedPanel)));
    dropIn(m_strikeCards[slot], m_strikeNumbers[slot], k_awardCash);
}

void Game_IbisScreen::awardCash()
{
    const int dollars = m_board.value(m_selectedPanel);
    payAtOnce(dollars);
    if (m_board.isLost()) {
        commiserate();
        setAmount(L"{totalCash}", m_board.cash());
        setAmount(L"{price}", m_board.price());
        return say(m_totalCashLine, k_lose);
    }
    setAmount(L"{cash}", dollars);
    say(m_cashLines.at(static_cast<std::size_t>(m_board.strikes() - 1)), k_nextPick);
}

/// The bubble hangs under the board, by the foot of a panel still down in the lowest row that has one: over the board
/// it would hide the panels, and at its side the prize or the strikes. Under the last column it opens to the left.
void Game_IbisScreen::showPickPopup()
{
    constexpr std::size_t k_columns = 3;
    for (std::size_t row = k_ibisPanels / k_columns; row-- > 0;) {
        for (std::size_t column = 0; column < k_columns; ++column) {
            const std::size_t panel = row * k_columns + column;
            if (m_board.isLifted(panel))
                continue;
            const FWidget& face = *m_panels[panel];
            const bool last = column == k_columns - 1;
            const FPoint foot{last ? face.getRight() : face.getLeft(), m_panelContainer->getHeight()};
            addHint(m_pickHint, last ? PopupSide::k_leftHanging : PopupSide::k_rightHanging,
                    MessagePopup::Anchor(face.mapToScreen(foot)));
            return;
        }
    }
}

void Game_IbisScreen::setPanelsClickable(bool clickable)
{
    for (std::size_t panel = 0; panel < k_ibisPanels; ++panel)
        if (m_panelButtons[panel])
            m_panelButtons[panel]->setBlinking(clickable && !m_board.isLifted(panel));
}

void Game_IbisScreen::winGame()
{
    winPrize(m_board.cash() == 0 ? Grade::k_win : Grade::k_neutral);
}
