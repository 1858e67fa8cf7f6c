#include "game/pricing/turnstone/Game_TurnstoneScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"

namespace {

constexpr int k_rackView = 0;
constexpr int k_firstItemView = 1;
constexpr int k_itemsView = 4;

constexpr FTiming k_liftTiming{500};
constexpr int k_liftHeight = 60;
constexpr int k_liftPauseMs = 400;
constexpr FTiming k_toRowTiming{500};
constexpr int k_inRowPauseMs = 500;
constexpr FTiming k_halfTurn{250};
constexpr FTiming k_collectTiming{1000};
constexpr FTiming k_flashTiming{500};
/// The card's edge, seen while it lies flat.
constexpr int k_edgeHalfHeight = 3;
constexpr Crowd::Raise k_nearCheer{.durationMs = 3000, .level = Crowd::k_cheeringLevel};
constexpr int k_winTicks = 8;

/// The glow stands out from its card by a twentieth of the card's width at each side, and a tenth of its height above
/// and below.
FRect glowAround(const FRect& card)
{
    const auto width = static_cast<float>(card.width());
    const auto height = static_cast<float>(card.height());
    return {static_cast<int>(static_cast<float>(card.left) - 0.05f * width),
            static_cast<int>(static_cast<float>(card.top) - 0.1f * height),
            static_cast<int>(static_cast<float>(card.right) + 0.05f * width),
            static_cast<int>(static_cast<float>(card.bottom) + 0.1f * height)};
}

} // namespace

Game_TurnstoneScreen::Game_TurnstoneScreen() : m_deal(dealTurnstone(service<FRandom>()))
{
    fetchPrize(k_scriptPrize5, {.lowest = 10000, .highest = 99999, .gameType = k_screenTurnstone});
    lightArcade(m_lightRig);
    for (std::size_t item = 0; item < k_turnstoneItems; ++item) {
        m_itemWidgets[item] = placeProduct(m_items[item], *m_frames[item], m_cover);
        m_prices[item]->setText(L"");
        m_guesses[item]->setText(L"");
    }

    m_dial = m_entry->makeChild<DigitDisplay>(*this, DigitDisplay::slotsOf(m_digitSlots));
    m_dial->setChangeListener([this](int value) { m_confirm->setEnabled(value > 0); });
    m_entryHome = m_entry->getPosition();
    m_confirmHome = m_confirm->getPosition();
    setUpBoard();

    std::string kinds;
    for (const TurnstoneKind kind : m_deal)
        kinds += static_cast<char>('0' + kind);
    gameLog.write("Cards {}", kinds);
}

ProductList Game_TurnstoneScreen::fetchItems()
{
    const ProductQuery items{.lowest = 1, .highest = 99.99f, .gameType = k_screenTurnstone, .count = k_turnstoneItems};
    return fetchProducts(k_scriptTurnstone, k_lineItems, {items});
}

void Game_TurnstoneScreen::setUpBoard()
{
    m_onRack.fill(true);
    for (std::size_t card = 0; card < k_turnstoneCards; ++card) {
        const FHandle<BlinkingButton>& highlight = m_highlights[card] =
            m_set->makeChild<BlinkingButton>(m_cardGlow, m_hoverSound);
        // Each sits just behind its card, so that a click takes the card that is seen on top.
        highlight->joinGroup(*m_cards[card]);
        highlight->image().setRect(glowAround(m_cards[card]->getRect()));
        highlight->setHitRect(m_cards[card]->getRect());
        highlight->button().setClickListener(then([this, card] { drawCard(card); }));
    }
    BlinkingButton::formGroup(m_highlights);
}

/// The two lights of the marquee take turns until the flashing stops, and then both go out.
void Game_TurnstoneScreen::startFlashing()
{
    m_flashing = true;
    m_signs[0]->setAlpha(0);
    m_signs[1]->setAlpha(255);
    for (const FHandle<FImage>& sign : m_signs)
        sign->setVisible(true);
    flash(0);
}

void Game_TurnstoneScreen::flash(std::size_t lit)
{
    fade(m_signs[1 - lit], 0, k_flashTiming);
    fade(m_signs[lit], 255, k_flashTiming, [this, lit] {
        if (m_flashing)
            return flash(1 - lit);
        for (const FHandle<FImage>& sign : m_signs)
            sign->setVisible(false);
    });
}

void Game_TurnstoneScreen::startGame()
{
    startFlashing();
    setMood(k_moodIdle);
    say(m_openingLine, k_rules);
}

void Game_TurnstoneScreen::runPhase(TurnstonePhase phase)
{
    switch (phase) {
    case k_rules: return say(m_rulesLine, k_draw);
    case k_draw: return openBoard();
    case k_toItems: moveToView(k_itemsView); return say(m_itemsLine, k_nextItem);
    case k_nextItem: return approachItem();
    case k_guess: return openEntry();
    case k_price: return revealPrice();
    case k_verdict: return judgeGuess();
    case k_afterVerdict: return afterVerdict();
    case k_cardsLeft: return say(m_cardsLeftLines[m_cardsLeft], m_cardsLeft == 0 ? k_end : k_choice);
    case k_choice: setMood(k_moodThinkHard); return offerChoice(true);
    case k_turned: return collectCard();
    case k_oneOfEach:
        // The cheer goes up at once, and the prize is filed when the line has been heard out.
        setMood(k_moodWinBig);
        startFlashing();
        m_won = true;
        cheer();
        return say(m_oneOfEachLine, [this] { winPrize(); });
    case k_end: return finish();
    }
}

// The draw

void Game_TurnstoneScreen::openBoard()
{
    clearPopups();
    addHint(m_drawHint, PopupSide::k_rightRising, *m_cards[21]);
    setMood(k_moodThink);
    m_flashing = false;
    remark(m_drawLines);
    armBoard();
}

/// Every card still on the rack can be drawn, and blinks.
void Game_TurnstoneScreen::armBoard()
{
    m_boardOpen = true;
    for (std::size_t card = 0; card < k_turnstoneCards; ++card) {
        m_highlights[card]->setVisible(m_onRack[card]);
        m_highlights[card]->setBlinking(m_onRack[card]);
    }
}

void Game_TurnstoneScreen::disarmBoard()
{
    m_boardOpen = false;
    for (const FHandle<BlinkingButton>& highlight : m_highlights)
        highlight->setBlinking(false);
}

void Game_TurnstoneScreen::drawCard(std::size_t card)
{
    if (!m_boardOpen || !m_onRack[card])
        return;
    clearPopups();
    setMood(k_moodIdle);
    m_onRack[card] = false;
    disarmBoard();
    m_highlights[card]->setVisible(false);
    m_drawn[m_drawCount] = card;
    playSound(m_cardSound);
    remark(m_drawnLines);
    const FHandle<FImage>& image = m_cards[card];
    slide(image, image->getPosition() - FPoint{0, k_liftHeight}, k_liftTiming,
          [this, card] { wait(k_liftPauseMs, [this, card] { dropIntoRow(card); }); });
}

void Game_TurnstoneScreen::dropIntoRow(std::size_t card)
{
    m_cards[card]->bringToFront();
    const FPoint slot = m_slots[m_drawCount++]->getPosition();
    slide(m_cards[card], slot, k_toRowTiming, [this] {
        playSound(m_slotSound);
        wait(k_inRowPauseMs, &Game_TurnstoneScreen::afterDraw);
    });
}

void Game_TurnstoneScreen::afterDraw()
{
    if (m_drawCount < k_turnstoneFirstDraws)
        return goTo(k_draw);
    if (m_drawCount == k_turnstoneFirstDraws)
        return goTo(k_toItems);
    if (m_current < k_turnstoneItems)
        return goTo(k_nextItem);
    m_cardsLeft = m_drawCount;
    goTo(k_cardsLeft);
}

// The items

void Game_TurnstoneScreen::approachItem()
{
    if (m_current >= k_turnstoneItems)
        return;
    moveToView(k_firstItemView + static_cast<int>(m_current), [this] {
        m_itemWidgets[m_current]->showProduct();
        presentProduct(m_itemWidgets[m_current], &Game_TurnstoneScreen::onItemShown);
    });
}

void Game_TurnstoneScreen::onItemShown()
{
    clearPopups();
    // The entry and its button stand beside each item as they stand beside the first.
    m_entry->setPosition(m_entryHome + m_prices[m_current]->getPosition() - m_prices[0]->getPosition());
    m_confirm->setPosition(m_current == 0 ? m_confirmHome : m_confirmSpots[m_current - 1]->getPosition());
    m_dialogueBox->setReplayButtonVisible(false);
    setMood(k_moodThink);
    say(m_itemShownLine, k_guess);
}

void Game_TurnstoneScreen::openEntry()
{
    m_dial->setValue(0);
    m_confirm->setEnabled(false);
    m_confirm->setVisible(true);
    m_entry->setVisible(true);
    m_entry->bringToFront();
    m_dial->setEnabled(true);
    // Placed once the entry stands beside the item, and the camera by it, for a bubble stays where it was put. Left
    // of the entry is the item's picture: the bubbles open left of that, at the heights of the window and the button.
    // The dial stands low in the window, under its caption, and the middle of the window is still on the dial.
    const int left = m_frames[m_current]->screenRect().left;
    addHint(m_dialHint, PopupSide::k_leftRising,
            MessagePopup::Anchor({left, m_entry->mapToScreen(m_entry->getCenter()).y}));
    addHint(m_confirmHint, PopupSide::k_leftRising,
            MessagePopup::Anchor({left, m_confirm->mapToScreen(m_confirm->getCenter()).y}));
    m_dialogueBox->setReplayButtonVisible(true);
}

void Game_TurnstoneScreen::closeEntry()
{
    m_dial->setEnabled(false);
    m_entry->setVisible(false);
    m_confirm->setVisible(false);
    m_confirm->setEnabled(false);
}

void Game_TurnstoneScreen::onConfirmGuess(FButton&)
{
    if (!m_dial->isEnabled() || m_dial->getValue() == 0)
        return;
    clearPopups();
    setMood(k_moodAnticipation);
    m_guess = m_dial->getValue();
    closeEntry();
    m_guesses[m_current]->setText(formatAmount(m_guess));
    m_dialogueBox->setReplayButtonVisible(false);
    getApplication().sound().pauseProductSound();
    setAmount(L"{guess}", m_guess);
    say(m_guessLine, k_price);
}

void Game_TurnstoneScreen::revealPrice()
{
    const int cents = currentItem().priceInCents();
    m_prices[m_current]->setText(formatAmount(cents / 100));
    setCents(L"{price}", cents);
    say(m_priceLine, k_verdict);
}

void Game_TurnstoneScreen::judgeGuess()
{
    const Product& item = currentItem();
    m_distance = turnstoneDistance(m_guess, item.price);
    setAmount(L"{off}", m_distance);
    m_prices[m_current]->setText(getApplication().expandPlaceholders(m_offText));
    gameLog.write("Item {}: {} against {}, {} off", m_current + 1, m_guess, item.price, m_distance);
    if (!isWithinReach(m_distance)) {
        playLoseSound();
        setMood(k_moodLoseSmall);
        say(m_farLine, k_afterVerdict);
    } else {
        playWinTicks();
        say(m_nearLine, k_afterVerdict);
        setMood(k_moodWinSmall);
        getApplication().crowd().raiseCrowd(k_nearCheer);
        if (static_cast<int>(item.price) >= 1)
            paySmallItem(item);
    }
    ++m_current;
}

void Game_TurnstoneScreen::afterVerdict()
{
    m_earned = isWithinReach(m_distance);
    if (!m_earned && m_current < k_turnstoneItems)
        return goTo(k_nextItem);
    moveToView(k_rackView, [this] {
        if (std::exchange(m_earned, false))
            return goTo(k_draw);
        m_cardsLeft = m_drawCount;
        goTo(k_cardsLeft);
    });
}

// The turning

void Game_TurnstoneScreen::offerChoice(bool offered)
{
    m_choosing = offered;
    for (const FHandle<FButton>& button : {m_takeCash, m_turnCard}) {
        button->setVisible(offered);
        button->setEnabled(offered);
    }
}

void Game_TurnstoneScreen::onTakeMoney(FButton&)
{
    if (!m_choosing)
        return;
    offerChoice(false);
    getApplication().crowd().raiseCrowd({});
    setMood(k_moodWinMedium);
    const int cash = static_cast<int>(m_cardsLeft) * k_turnstoneCashPerCard;
    m_cashWon.push_back(cash);
    m_won = true;
    gameLog.write("Took {} with {} cards face down", cash, m_cardsLeft);
    goTo(k_end);
}

void Game_TurnstoneScreen::onTurnCard(FButton&)
{
    if (!m_choosing)
        return;
    offerChoice(false);
    turnCard();
}

/// A card turns over about its middle line: it lies flat, showing its edge, and rises again face up.
void Game_TurnstoneScreen::turnCard()
{
    const FHandle<FImage>& card = cardToTurn();
    const FRect home = card->getRect();
    const int middle = home.top + home.height() / 2;
    m_turnStrip->setRect(FRect::at(home.topLeft(), {home.width(), 2 * k_edgeHalfHeight}));
    m_turnStrip->setVisible(true);
    card->bringToFront();
    m_turnStrip->bringToFront();
    playSound(m_cardSound);
    const Step flat = afterAll(2, &Game_TurnstoneScreen::showFace);
    m_turnTweens[0]->setTarget(card);
    m_turnTweens[0]->setCompletionListener(then(flat));
    m_turnTweens[0]->animateRect({home.left, middle, home.right, middle}, k_halfTurn);
    m_turnTweens[1]->setTarget(m_turnStrip);
    m_turnTweens[1]->setCompletionListener(then(flat));
    m_turnTweens[1]->animateRect({home.left, middle - k_edgeHalfHeight, home.right, middle + k_edgeHalfHeight},
                                 k_halfTurn);
}

void Game_TurnstoneScreen::showFace()
{
    cardToTurn()->setImage(m_cardFaces[m_deal[m_drawn[m_nextToTurn]]]);
    const FRect slot = m_slots[m_nextToTurn]->getRect();
    const Step up = afterAll(2, [this] {
        m_turnStrip->setVisible(false);
        goTo(k_turned);
    });
    m_turnTweens[0]->setCompletionListener(then(up));
    m_turnTweens[0]->animateRect(slot, k_halfTurn);
    m_turnTweens[1]->setCompletionListener(then(up));
    m_turnTweens[1]->animateRect({slot.left, slot.bottom, slot.right, slot.bottom}, k_halfTurn);
}

void Game_TurnstoneScreen::collectCard()
{
    const TurnstoneKind kind = m_deal[m_drawn[m_nextToTurn]];
    const TurnstoneHand::Turn turn = m_hand.turn(kind);
    gameLog.write("Turned card {} of {}: kind {}", m_nextToTurn + 1, m_drawCount, static_cast<int>(kind));
    if (turn == TurnstoneHand::Turn::k_goldenCard) {
        startFlashing();
        setMood(k_moodWinBig);
        m_won = true;
        return say(m_kindLines[kind], k_end);
    }
    const Step both = afterAll(2, turn == TurnstoneHand::Turn::k_oneOfEach ? Step(k_oneOfEach) : Step([this] {
                                   --m_cardsLeft;
                                   ++m_nextToTurn;
                                   goTo(k_cardsLeft);
                               }));
    say(m_kindLines[kind], both);
    slide(cardToTurn(), m_collectSpots[kind]->getPosition(), k_collectTiming, both);
}

void Game_TurnstoneScreen::finish()
{
    if (!m_won) {
        commiserate();
        return lose();
    }
    cheer();
    if (m_cashWon.empty())
        return winPrize();
    win();
}

void Game_TurnstoneScreen::cheer()
{
    playWinTicks(k_winTicks);
    getApplication().crowd().settleCrowd();
}
