#include "game/pricing/siskin/Game_SiskinScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"
#include "game/widgets/ContestantPanel.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int k_wonTicks = 10;
constexpr int k_homeView = 0;
constexpr int k_tableView = 1;

constexpr int k_shuffleMs = 4000;
constexpr int k_swapGapMs = 1200;
constexpr FTiming k_swapMove{1000};
constexpr FTiming k_panelSlide{2000};
constexpr FTiming k_chipMove{250, EasingCurve::k_easeOut};
constexpr FTiming k_cupLift{250};
constexpr FTiming k_liftFade{1000};
constexpr FTiming k_hold{2000};
constexpr FTiming k_lower{500};
constexpr FTiming k_ballReveal{2000};
/// How far under a ring the tail of a bubble about the cups points, so that its top stays below the ring's middle.
constexpr int k_underRing = 10;
constexpr int k_beforeChipMs = 200;
constexpr int k_beforeOfferMs = 500;
constexpr int k_startMs = 2000;
constexpr int k_afterChipMs = 2000;
constexpr int k_betweenLiftsMs = 3000;
constexpr int k_afterWrongMs = 1000;
constexpr int k_lastItemMs = 1000;
constexpr int k_beforeResultMs = 1000;
constexpr int k_musicFadeMs = 4000;
/// The free cups pulse with this period while a chip is carried or the bonus cup is picked.
constexpr double k_glowPeriodMs = 900;

constexpr Crowd::Raise k_welcome{.durationMs = 4000, .level = 48};

} // namespace

Game_SiskinScreen::Game_SiskinScreen()
{
    lightArcade(m_lightRig);
    FRandom& random = service<FRandom>();
    fetchPrize(k_scriptSiskin, k_siskinCashPrizes);
    fetchItems();
    m_ballIndex = static_cast<std::size_t>(random.random(0, static_cast<int>(k_siskinShells) - 1));
    gameLog.write("m_ballIndex: {}", m_ballIndex);
    setUpTable();
}

void Game_SiskinScreen::fetchItems()
{
    const ProductQuery items{.lowest = k_siskinLowestPrice - .5f,
                             .highest = k_siskinHighestPrice + .49f,
                             .gameType = k_screenSiskin,
                             .count = k_siskinItems};
    m_itemProducts = fetchProducts(k_scriptSiskin, k_lineItems, {items});
    for (std::size_t item = 0; item < k_siskinItems; ++item) {
        m_itemWidgets[item] = placeProduct(m_itemProducts[item], *m_productPlaceholder);
        m_itemWidgets[item]->setIgnoreInput(true);
        m_itemWidgets[item]->setVisible(false);
        m_prices[item] = m_itemProducts[item]->roundedPrice();
        makeFalsePrice(item);
    }
}

void Game_SiskinScreen::makeFalsePrice(std::size_t item)
{
    m_falsePrices[item] = siskinFalsePrice(m_prices[item], service<FRandom>());
    gameLog.write("{}, t: {}", m_falsePrices[item], m_prices[item]);
}

void Game_SiskinScreen::setUpTable()
{
    for (std::size_t position = 0; position < k_siskinShells; ++position) {
        m_shells[position]->setRect(m_shellSpots[position]->getRect());
        m_shells[position]->setAlpha(255);
    }
    m_ball->setRect(m_ballSpots[m_ballIndex]->getRect());
    m_ball->setVisible(false);
    hideGlows();
}

/// The contestant stands a moment before the prize is told.
void Game_SiskinScreen::startGame()
{
    setMood(k_moodIdle);
    wait(k_startMs, &Game_SiskinScreen::tellPrize);
}

void Game_SiskinScreen::tellPrize()
{
    setPlayerPlaceholder(*activePlayer());
    setMood(k_moodClap);
    getApplication().crowd().raiseCrowd(k_welcome);
    const int prize = static_cast<int>(m_prizeProduct->price);
    popAmount(prize, m_prizeSpot->getCenter());
    setAmount(L"{grandPrize}", prize);
    const SpokenLine& line = prize == 2500 ? m_prize2500Line : prize == 5000 ? m_prize5000Line : m_prizeLine;
    say(line, k_rules);
}

/// The sum pops up in its big figures, and goes as soon as the last of them has settled.
void Game_SiskinScreen::popAmount(int amount, FPoint centre)
{
    showAmountCounter(amount, centre, 1, queued([this] { hideAmountCounter(); }));
}

void Game_SiskinScreen::runPhase(SiskinPhase phase)
{
    switch (phase) {
    case k_rules: setMood(k_moodIdle); return say(m_rulesLine, k_shuffle);
    case k_shuffle:
        remark(m_shuffleLine);
        moveToView(k_tableView);
        return wait(k_shuffleMs, k_swap);
    case k_swap:
        if (m_swaps == k_siskinSwaps)
            return goTo(k_shuffled);
        ++m_swaps;
        pickSwap();
        return wait(k_swapGapMs, k_swap);
    case k_shuffled:
        m_ball->placeBehind(m_shells[m_shellAtPosition[m_ballIndex]]);
        m_ball->setVisible(true);
        return say(m_firstProductLines, k_present);

    case k_leadIn: return sayLeadIn();
    case k_present: return presentItem();
    case k_ask: return askQuestion();
    case k_chip: return afterAnswer();
    case k_offerChip: return offerChip();

    case k_bonus: return openBonus();
    case k_revealStart: hidePricePanel(); return say(m_revealStartLine, k_revealNext);
    case k_revealNext: return revealNext();
    case k_lift: return liftNext();
    case k_gameEnd: return endGame();
    case k_fileResult: return fileResult();
    }
}

// The shuffle

void Game_SiskinScreen::pickSwap()
{
    swapShells(pickSiskinSwap(service<FRandom>(), m_lastSwap));
}

/// The two cups trade places in a second, one passing in front of the other.
void Game_SiskinScreen::swapShells(SiskinSwap swap)
{
    const auto [p, q] = swap;
    FRandom& random = service<FRandom>();
    playSound(random.pick(m_swapSounds));
    const FHandle<FImage>& first = m_shells[m_shellAtPosition[p]];
    const FHandle<FImage>& second = m_shells[m_shellAtPosition[q]];
    if (random.random(0, 1) == 0) {
        first->bringToFront();
        second->sendToBack();
    } else {
        second->bringToFront();
        first->sendToBack();
    }
    const FPoint toFirst = first->getPosition();
    const FPoint toSecond = second->getPosition();
    slide(first, toSecond, k_swapMove);
    slide(second, toFirst, k_swapMove);
    std::swap(m_shellAtPosition[p], m_shellAtPosition[q]);
    m_lastSwap = swap;
    gameLog.write("Swap {} and {}", p, q);
}

FPoint Game_SiskinScreen::raised(std::size_t position) const
{
    return m_shellSpots[position]->getPosition() - FPoint{0, m_liftHeight->getHeight()};
}

// The items

void Game_SiskinScreen::sayLeadIn()
{
    if (m_item + 1 == k_siskinItems)
        return say(m_lastProductLines, k_present);
    say(m_nextProductLines, k_present);
}

/// The item comes on in the card, and its tag slides in beside it while it is described.
void Game_SiskinScreen::presentItem()
{
    setFalsePrice(m_falsePrices[m_item]);
    m_falsePriceLabel->setVisible(true);
    m_answerLabel->setVisible(false);
    m_realPriceLabel->setVisible(false);
    m_pricePanel->setPosition(m_panelStart->getPosition());
    m_pricePanel->setVisible(true);
    slide(m_pricePanel, m_panelShown->getPosition(), k_panelSlide);
    showItemProduct(m_item);
}

void Game_SiskinScreen::showItemProduct(std::size_t item)
{
    for (std::size_t other = 0; other < k_siskinItems; ++other)
        m_itemWidgets[other]->setVisible(other == item);
    m_itemWidgets[item]->showProduct();
    presentProduct(m_itemWidgets[item], k_ask);
}

void Game_SiskinScreen::setFalsePrice(int price)
{
    m_falsePriceLabel->setText(formatAmount(price));
}

/// The tag says which way the real price lies, and what it is.
void Game_SiskinScreen::showAnswer(bool realIsHigher, int price)
{
    m_answerLabel->setText(realIsHigher ? m_higherText : m_lowerText);
    m_realPriceLabel->setText(formatAmount(price));
}

void Game_SiskinScreen::askQuestion()
{
    setMood(k_moodThink);
    setAmount(L"{falsePrice}", m_falsePrices[m_item]);
    // The tag fills the room left of the buttons: the bubbles stand over and under it, clear of the price it reads.
    addStackedHints(getApplication().expandPlaceholders(m_higherHint), *m_higherAnchor, m_lowerHint, *m_lowerAnchor,
                    true);
    for (const FHandle<FButton>& button : {m_higherButton, m_lowerButton}) {
        button->setVisible(true);
        button->bringToFront();
    }
    m_answering = true;
    remark(m_falsePriceLines);
}

void Game_SiskinScreen::answer(PriceCall call)
{
    if (!m_answering || getApplication().isPaused())
        return;
    m_answering = false;
    getApplication().sound().pauseProductSound();
    clearPopups();
    m_itemWidgets[m_item]->stopMedia();
    const int price = m_prices[m_item];
    showAnswer(price > m_falsePrices[m_item], price);
    m_answerLabel->setVisible(true);
    m_realPriceLabel->setVisible(true);
    m_higherButton->setVisible(false);
    m_lowerButton->setVisible(false);

    m_lastRight = isRightCall(call, price, m_falsePrices[m_item]);
    const Step toChip = [this] { wait(k_beforeChipMs, k_chip); };
    if (m_lastRight) {
        paySmallItem(*m_itemProducts[m_item]);
        playWinSound();
        moveToView(k_homeView);
        say(m_rightLines, toChip);
        setMood(k_moodWinSmall);
    } else {
        playLoseSound();
        say(m_wrongLines, toChip);
        setMood(k_moodLoseSmall);
    }
    m_itemWidgets[m_item]->fadeOutMusicUnlessItHasSound(k_musicFadeMs);
    ++m_item;
}

/// A right answer lays a chip, by the player's hand or, for the fourth, by itself; a wrong one takes the next chip
/// off the tray.
void Game_SiskinScreen::afterAnswer()
{
    if (m_lastRight) {
        if (countPlacedChips() == k_siskinShells - 1)
            return placeLastChip();
        return wait(k_beforeOfferMs, k_offerChip);
    }
    const std::size_t chip = firstAvailableChip();
    m_chips[chip]->setVisible(false);
    m_chipAvailable[chip] = false;
    toNextItem(k_afterWrongMs);
}

void Game_SiskinScreen::offerChip()
{
    const auto covered = std::ranges::find(m_chipPlaced, true);
    const FWidget& anchor = covered == m_chipPlaced.end()
                                ? static_cast<const FWidget&>(*m_chipHintAnchor)
                                : *m_chipAnchors[static_cast<std::size_t>(covered - m_chipPlaced.begin())];
    addRingHint(m_chipHint, anchor);
    playSound(m_popupSound);
    m_placing = true;
    m_glowMs = 0;
    m_carried.pickUp(m_chips[firstAvailableChip()], m_pointer);
    setMood(k_moodThink);
    remark(m_placeChipLines);
}

/// A bubble beside the row of rings hides the cups next to it, which may be the ones it asks for: this one hangs from
/// the lower right of a ring, over the tray, and leaves every cup and the upper half of every ring in sight.
void Game_SiskinScreen::addRingHint(const FText& text, const FWidget& ring)
{
    addHint(text, PopupSide::k_rightHanging,
            MessagePopup::Anchor(ring.mapToScreen({ring.getRight(), ring.getBottom() + k_underRing})));
}

void Game_SiskinScreen::dropChip(std::size_t position)
{
    m_placing = false;
    clearPopups();
    playSound(m_dropSound);
    const std::size_t chip = firstAvailableChip();
    // The chip falls from the pointer onto its cup.
    const FPoint corner = m_chipLayer->mapFromAncestor(m_carried.screenPosition());
    m_carried.letGo();
    m_chips[chip]->reparent(m_chipLayer);
    m_chips[chip]->setPosition(corner);
    m_chips[chip]->bringToFront();
    m_chipPlaced[position] = true;
    m_chipAvailable[chip] = false;
    slide(m_chips[chip], m_chipAnchors[position]->getPosition(), k_chipMove);
    gameLog.write("Chip {} on {}", chip, position);
    hideGlows();
    afterChip();
}

/// The chip lies a while before the camera goes back to the table, and as long again before the next item.
void Game_SiskinScreen::afterChip()
{
    wait(k_afterChipMs, [this] {
        setMood(k_moodIdle);
        toNextItem(k_afterChipMs);
    });
}

/// Three cups carry a chip already: the last chip goes to the one left.
void Game_SiskinScreen::placeLastChip()
{
    setMood(k_moodWinMedium);
    const std::size_t chip = firstAvailableChip();
    for (std::size_t position = 0; position < k_siskinShells; ++position) {
        if (m_chipPlaced[position])
            continue;
        m_chipPlaced[position] = true;
        slide(m_chips[chip], m_chipAnchors[position]->getPosition(), k_chipMove);
    }
    m_chipAvailable[chip] = false;
    playSound(m_dropSound);
    afterChip();
}

void Game_SiskinScreen::toNextItem(int afterMs)
{
    if (m_item == k_siskinItems)
        return wait(k_lastItemMs, &Game_SiskinScreen::finishItems);
    hidePricePanel();
    moveToView(k_tableView);
    wait(afterMs, k_leadIn);
}

void Game_SiskinScreen::hidePricePanel()
{
    m_pricePanel->setVisible(false);
    m_pricePanel->setPosition(m_panelStart->getPosition());
}

void Game_SiskinScreen::finishItems()
{
    hidePricePanel();
    setMood(k_moodIdle);
    const std::size_t placed = countPlacedChips();
    if (placed == k_siskinShells)
        return say(m_coveredLine, k_bonus);
    if (placed == 0)
        return say(m_noChipLine, k_gameEnd);
    m_reveal.emplace(m_chipPlaced, m_ballIndex);
    moveToView(k_tableView);
    goTo(k_revealStart);
}

// The chips and the cups

std::size_t Game_SiskinScreen::firstAvailableChip() const
{
    return static_cast<std::size_t>(std::ranges::find(m_chipAvailable, true) - m_chipAvailable.begin());
}

std::size_t Game_SiskinScreen::countPlacedChips() const
{
    return static_cast<std::size_t>(std::ranges::count(m_chipPlaced, true));
}

std::size_t Game_SiskinScreen::positionUnderPointer() const
{
    for (std::size_t position = 0; position < k_siskinShells; ++position) {
        const FWidget& area = *m_hitAreas[position];
        const FPoint local = area.mapFromScreen(m_pointer);
        const FRect rect = area.getRect();
        if (local.x >= rect.left && local.x <= rect.right && local.y >= rect.top && local.y <= rect.bottom)
            return position;
    }
    return k_siskinNoShell;
}

/// The cups that can be chosen pulse, and the one under the pointer is lit; each change of target ticks once.
void Game_SiskinScreen::drawShellGlow(std::size_t target)
{
    if (target != m_lastGlowTarget) {
        m_lastGlowTarget = target;
        playSound(m_hoverSound);
    }
    const double wave = std::abs(std::sin(m_glowMs * std::numbers::pi / k_glowPeriodMs));
    for (std::size_t position = 0; position < k_siskinShells; ++position) {
        const bool choosable = !m_chipPlaced[position] || m_bonusPlayed;
        m_glows[position]->setVisible(choosable);
        if (!choosable)
            continue;
        m_glows[position]->setAlpha(target == position          ? 255
                                    : target == k_siskinNoShell ? static_cast<int>(wave * 255)
                                                                : 0);
    }
}

void Game_SiskinScreen::hideGlows()
{
    for (const FHandle<FImage>& glow : m_glows)
        glow->setVisible(false);
    m_lastGlowTarget = k_siskinNoShell;
}

void Game_SiskinScreen::onUpdate(int elapsedMs)
{
    PricingGameScreen::onUpdate(elapsedMs);
    if (getApplication().isPaused()) {
        // A pause puts the chip back on the tray; it comes to hand again after.
        if (m_carried.isCarrying())
            m_carried.putBack();
        return;
    }
    if (!m_placing && !m_bonusPicking)
        return;
    m_glowMs += elapsedMs;
    drawShellGlow(positionUnderPointer());
    if (m_placing && !m_carried.isCarrying())
        m_carried.pickUp(m_chips[firstAvailableChip()], m_pointer);
}

void Game_SiskinScreen::onPointerMove(const FPointerEvent& event)
{
    PricingGameScreen::onPointerMove(event);
    if (!event.isPrimary())
        return;
    m_pointer = event.position;
    m_carried.follow(event.position);
}

/// While a chip is carried, a press on a free cup lays it there; while the bonus is open, a press on a cup picks it.
void Game_SiskinScreen::onPointerDown(const FPointerEvent& event)
{
    PricingGameScreen::onPointerDown(event);
    if (!event.isPrimary())
        return;
    m_pointer = event.position;
    if (getApplication().isPaused())
        return;
    if (m_placing) {
        // The cups' areas do not touch, so the one under the pointer is the one that is lit.
        if (const std::size_t position = positionUnderPointer(); position != k_siskinNoShell && !m_chipPlaced[position])
            dropChip(position);
        return;
    }
    if (m_bonusPicking)
        pickShell(positionUnderPointer());
}

// The end

void Game_SiskinScreen::openBonus()
{
    addRingHint(m_bonusHint, *m_chipAnchors[0]);
    m_bonusPlayed = true;
    m_bonusPicking = true;
    m_glowMs = 0;
    setMood(k_moodThink);
}

void Game_SiskinScreen::pickShell(std::size_t position)
{
    if (position == k_siskinNoShell)
        return;
    m_bonusPicking = false;
    clearPopups();
    hideGlows();
    liftShell(position, k_cupLift, k_liftFade);
    gameLog.write("Bonus pick {}", position);
    if (position == m_ballIndex) {
        m_bonusWon = true;
        playWinTicks(k_wonTicks);
        getApplication().crowd().settleCrowd();
        setMood(k_moodWinSmall);
        popAmount(k_siskinBonus, m_bonusSpot->getCenter());
        return say(m_bonusRightLine, k_gameEnd);
    }
    playLoseSound();
    setMood(k_moodLoseSmall);
    say(m_bonusWrongLine, k_gameEnd);
}

void Game_SiskinScreen::revealNext()
{
    if (m_reveal->isOver()) {
        moveToView(k_homeView);
        return goTo(k_gameEnd);
    }
    setMood(k_moodAnticipation);
    say(m_anticipationLines, k_lift);
}

/// One cup a line: the ball's cup is never lifted before the one that decides.
void Game_SiskinScreen::liftNext()
{
    revealShell(*m_reveal->chooseShell());
}

void Game_SiskinScreen::revealShell(std::size_t position)
{
    m_lifted = position;
    m_decided = m_reveal->lift(m_lifted);
    gameLog.write("Lift {}{}", m_lifted, m_decided ? ", deciding" : "");
    playSound(m_liftSound);
    liftShell(m_lifted, k_cupLift, k_liftFade, &Game_SiskinScreen::onLifted);
    // The next line comes with the clock, whether or not the line over this cup has ended.
    if (!m_decided)
        wait(k_betweenLiftsMs, k_revealNext);
}

void Game_SiskinScreen::onLifted()
{
    if (m_decided) {
        if (m_lifted == m_ballIndex) {
            celebrate(k_wonTicks);
            return say(m_revealWinLine, k_gameEnd);
        }
        commiserate();
        return say(m_emptyShellLines, k_gameEnd);
    }
    // The cup hangs a moment where it rose, and comes down where it stood.
    const std::size_t position = m_lifted;
    slide(m_shells[m_shellAtPosition[position]], raised(position), k_hold, [this, position] {
        slide(m_shells[m_shellAtPosition[position]], m_shellSpots[position]->getPosition(), k_lower);
    });
    setMood(k_moodLoseSmall);
    playLoseSound();
    remark(m_emptyShellLines);
}

/// The cup rises off its place and fades away.
void Game_SiskinScreen::liftShell(std::size_t position, const FTiming& rise, const FTiming& vanish, Step next)
{
    const FHandle<FImage>& shell = m_shells[m_shellAtPosition[position]];
    slide(shell, raised(position), rise, std::move(next));
    fade(shell, 0, vanish);
}

void Game_SiskinScreen::endGame()
{
    const SiskinOutcome outcome = siskinOutcome(m_chipPlaced, m_ballIndex);
    if (outcome.won) {
        setMood(k_moodWinBig);
        if (m_bonusPlayed && !m_bonusWon)
            revealBall();
    } else {
        setMood(k_moodLoseBig);
        revealBall();
    }
    wait(k_beforeResultMs, k_fileResult);
}

/// The ball's cup rises slowly and fades, showing what it hid.
void Game_SiskinScreen::revealBall()
{
    liftShell(m_ballIndex, k_ballReveal, k_ballReveal);
}

void Game_SiskinScreen::fileResult()
{
    const SiskinOutcome outcome = siskinOutcome(m_chipPlaced, m_ballIndex);
    if (m_bonusWon)
        m_cashWon.push_back(k_siskinBonus);
    m_resultData = {m_bonusWon ? 1 : 0};
    outcome.won ? winPrize(outcome.grade) : lose(outcome.grade);
}

void Game_SiskinScreen::resetInputState()
{
    m_carried.putBack();
    PricingGameScreen::resetInputState();
}
