#include "game/pricing/lapwing/Game_LapwingScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/players/Profile.h"
#include "game/model/products/ProductScript.h"
#include "game/widgets/ContestantPanel.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int k_boardView = 0;
constexpr int k_firstItemView = 1;
constexpr int k_chipView = 6;

constexpr int k_topAmountDelayMs = 2000;
constexpr int k_chaseStepMs = 300;
constexpr int k_chaseRounds = 4;
constexpr int k_blinkMs = 250;
constexpr FTiming k_toChips{1500, EasingCurve::k_easeOut};
constexpr FTiming k_toFirstItem{1500, EasingCurve::k_easeOut};
constexpr FTiming k_toItem{1000, EasingCurve::k_easeOut};
constexpr FTiming k_cut{0};
constexpr FTiming k_cardUp{1500};
constexpr FTiming k_cardDown{400};
constexpr FTiming k_stampFade{750};
constexpr float k_stampZoom = 1.5f;
constexpr int k_fallingLineDelayMs = 1000;
constexpr int k_musicFadeMs = 3000;
constexpr int k_frameFlashAlpha = 128;
constexpr int k_chipPulsePercent = 15;
constexpr int k_smallestCarriedChip = 18;
constexpr int k_largestCarriedChip = 34;

/// What the slots can pay, each with its pair of landing lines.
constexpr std::array k_paidAmounts{100, 500, 1000, 10000};

/// The sign's lights, from the middle out.
constexpr std::array<std::array<int, 2>, 5> k_chaseOrder{{{4, 4}, {3, 5}, {2, 6}, {1, 7}, {0, 8}}};

/// What a landing in a slot brings: how many success sounds and how many blinks.
struct SlotCues {
    int sounds;
    int blinks;
};
constexpr std::array<SlotCues, k_lapwingSlots> k_slotCues{
    {{1, 3}, {3, 3}, {5, 3}, {1, 3}, {10, 5}, {1, 3}, {5, 3}, {3, 3}, {1, 3}}};

} // namespace

Game_LapwingScreen::Game_LapwingScreen()
{
    const ProductQuery items{.lowest = 9.5f, .highest = 99.49f, .gameType = k_screenLapwing, .count = k_lapwingItems};
    m_items = fetchProducts(k_scriptLapwing, k_lineItems, {items});
    FRandom& random = service<FRandom>();
    for (std::size_t item = 0; item < k_lapwingItems; ++item) {
        m_priceChoices[item] = makePriceChoice(m_items[item]->roundedPrice(), random);
        m_itemWidgets[item] = placeProduct(m_items[item], *m_productSlots[item]);
    }

    lightArcade(m_lightRig);
    for (const FHandle<FWidget>& widget :
         std::initializer_list<FHandle<FWidget>>{m_buttonFrame, m_tensHover, m_onesHover, m_tensButton, m_onesButton,
                                                 m_rightPrice, m_wrongPrice, m_rightStamp})
        m_choiceHomes.emplace_back(widget, widget->getPosition());
    for (const auto& [button, highlight] :
         {std::pair{m_tensButton, m_tensHover}, std::pair{m_onesButton, m_onesHover}}) {
        button->setPointerEnterListener(
            [this, highlight](FWidget&, const FPointerEvent&) { setDigitsHovered(*highlight, true); });
        button->setPointerLeaveListener(
            [this, highlight](FWidget&, const FPointerEvent&) { setDigitsHovered(*highlight, false); });
    }

    for (std::size_t chip = 0; chip < m_chipGlows.size(); ++chip) {
        m_chipGlows[chip] = m_chipTray->makeChild<BlinkingButton>(m_chipGlow, m_hoverSound);
        m_chipGlows[chip]->joinGroup(*m_chips[chip]);
    }
    m_dropZoneGlow = m_boardLayer->makeChild<BlinkingButton>(m_dropGlow);
    m_dropZoneGlow->joinGroup(*m_dropGuide);
}

void Game_LapwingScreen::startGame()
{
    setMood(k_moodIdle);
    setPlayerPlaceholder(*activePlayer());
    playMusic(m_music);
    const Step both = afterAll(2, &Game_LapwingScreen::introducePricing);
    say(m_openingLine, both);
    // The top amount belongs to the sign's chase rather than to the line: it comes up two seconds in, however soon
    // the line is over, and stays until the pricing begins.
    wait(k_topAmountDelayMs, [this] { showTopAmount({k_lapwingTopAmount, 0, m_topAmount->getCenter()}); });
    chaseLights(0, both);
}

void Game_LapwingScreen::chaseLights(int step, Step done)
{
    const int steps = k_chaseRounds * static_cast<int>(k_chaseOrder.size());
    showChaseStep(step);
    if (step == steps)
        return goTo(done);
    m_lights->after(k_chaseStepMs, [this, step, done] { chaseLights(step + 1, done); });
}

void Game_LapwingScreen::showChaseStep(int step)
{
    const std::size_t group = static_cast<std::size_t>(step) % k_chaseOrder.size();
    const bool over = step == k_chaseRounds * static_cast<int>(k_chaseOrder.size());
    for (std::size_t slot = 0; slot < k_lapwingSlots; ++slot)
        m_slotLights[slot]->setVisible(!over && std::ranges::count(k_chaseOrder[group], static_cast<int>(slot)) > 0);
}

// The chips

void Game_LapwingScreen::introducePricing()
{
    hideAmountCounter();
    setMood(k_moodIdle);
    m_contestantPanel->addWidget(m_chipTray);
    m_chipTray->setVisible(true);
    m_chipCountLabel->setText(std::to_wstring(m_chipsLeft));
    say(m_pricingLine, &Game_LapwingScreen::showChipArea);
}

void Game_LapwingScreen::showChipArea()
{
    moveToView(k_chipView, &Game_LapwingScreen::presentFirstChip, k_toChips);
}

void Game_LapwingScreen::presentFirstChip()
{
    awardChip();
    say(m_firstChipLine, &Game_LapwingScreen::moveToFirstProduct);
}

void Game_LapwingScreen::awardChip()
{
    const FHandle<FImage>& chip = topChip();
    chip->setVisible(true);
    chip->bringToFront();
    m_chipCountLabel->setText(std::to_wstring(m_chipsLeft));
    playSound(m_awardSound);
    m_chipPulse->setTarget(chip);
    // A beat that starts at its smallest, swells, and ends at the chip's own size.
    m_chipPulse->pulse(k_chipPulsePercent, {.periodMs = 750, .durationMs = 375, .elapsedMs = -187});
}

// The products

void Game_LapwingScreen::moveToFirstProduct()
{
    const Step both = afterAll(2, &Game_LapwingScreen::presentItem);
    moveToView(k_firstItemView, both, k_toFirstItem);
    say(service<FRandom>().pick(m_startLines), both);
}

void Game_LapwingScreen::setDigits(const PriceChoice& choice)
{
    m_tensButton->setCaption(makeText(std::to_wstring(choice.shownTens())));
    m_onesButton->setCaption(makeText(std::to_wstring(choice.shownOnes())));
    m_rightPrice->setText(formatAmount(choice.realPrice));
    m_wrongPrice->setText(formatAmount(choice.realPrice));
}

void Game_LapwingScreen::presentItem()
{
    const std::size_t item = currentItem();
    setDigits(m_priceChoices[item]);
    m_rightPrice->setVisible(false);
    m_wrongPrice->setVisible(false);
    // The digits stand in the column being priced.
    const FPoint offset = m_columnMarks[item]->getPosition() - m_columnMarks[0]->getPosition();
    for (const auto& [widget, home] : m_choiceHomes)
        widget->setPosition(home + offset);

    const Step both = afterAll(2, &Game_LapwingScreen::offerDigits);
    const FHandle<FWidgetContainer>& card = m_priceCards[item];
    playSound(m_slideSound);
    slide(card, card->getPosition() - FPoint{0, m_cardSlide->getHeight()}, k_cardUp, both);
    FRandom& random = service<FRandom>();
    if (item == 0)
        say(random.pick(m_firstProductLines), both);
    else if (item + 1 < k_lapwingItems)
        say(random.pick(m_nextProductLines), both);
    else
        say(random.pick(m_lastProductLines), both);
}

void Game_LapwingScreen::offerDigits()
{
    m_buttonFrame->setVisible(true);
    m_frameFlash->flash(k_frameFlashAlpha, {.periodMs = 1000});
    for (const FHandle<FButton>& button : {m_tensButton, m_onesButton}) {
        button->setVisible(true);
        button->setEnabled(true);
    }
    // Left of the digits, the cards of the columns before show the prices found so far, across the middle of the
    // window: the first digit's bubble rises from its top left corner, over that band. The second's opens right of
    // its digit, except in the last two columns, which stand too near the right edge for it: there it hangs under the
    // band and the first digit, its tail under the second.
    const FWidget& ones = *m_onesButton;
    addHint(m_tensHint, PopupSide::k_leftRising, MessagePopup::Anchor(m_tensButton->screenRect().topLeft()));
    if (currentItem() + 2 < k_lapwingItems) {
        addHint(m_onesHint, PopupSide::k_rightRising, ones);
    } else {
        const int underBand = m_cardPrices[currentItem() - 1]->screenRect().bottom + MessagePopup::k_tipInset;
        addHint(m_onesHint, PopupSide::k_leftHanging,
                MessagePopup::Anchor({ones.mapToScreen(ones.getCenter()).x, underBand}));
    }
    m_choiceOpen = true;
    setMood(k_moodThink);
    m_itemWidgets[currentItem()]->showProduct();
    presentProduct(m_itemWidgets[currentItem()], [this] {
        if (m_choiceOpen)
            remark(m_reminderLine);
    });
}

void Game_LapwingScreen::setDigitsHovered(FImage& highlight, bool hovered)
{
    if (!m_choiceOpen)
        return highlight.setVisible(false);
    // The frame that calls for a pick makes way for the digit under the pointer.
    highlight.setVisible(hovered);
    m_buttonFrame->setVisible(!hovered);
    if (hovered)
        m_frameFlash->finish();
    else
        m_frameFlash->flash(k_frameFlashAlpha, {.periodMs = 1000});
}

void Game_LapwingScreen::pickDigit(bool tens)
{
    if (!m_choiceOpen || getApplication().isPaused())
        return;
    m_choiceOpen = false;
    getApplication().sound().stopSpeech();
    clearPopups();
    for (const FHandle<FButton>& button : {m_tensButton, m_onesButton}) {
        button->setEnabled(false);
        button->setVisible(false);
    }
    m_frameFlash->finish();
    m_buttonFrame->setVisible(false);
    m_tensHover->setVisible(false);
    m_onesHover->setVisible(false);
    const PriceChoice& choice = m_priceChoices[currentItem()];
    // The host names the price the card shows, in whole dollars.
    setAmount(L"{itemPrice}", choice.realPrice);
    tens != choice.tensWrong ? onRightDigit() : onWrongDigit();
}

void Game_LapwingScreen::onRightDigit()
{
    const std::size_t item = currentItem();
    playWinSound();
    getApplication().crowd().raiseCrowdForDuration(2000);
    setMoodFor(k_moodClap, 2500, k_moodIdle);
    say(service<FRandom>().pick(m_rightLines), &Game_LapwingScreen::finishProduct);
    paySmallItem(*m_items[item]);
    m_rightMarks[item]->setVisible(true);
    m_rightPrice->setVisible(true);
    m_rightStamp->setAlpha(255);
    m_rightStamp->setVisible(true);
    // The stamp grows as it fades, and is put back as it was, out of sight.
    const FRect stamp = m_rightStamp->getRect();
    m_stampZoom->zoom(1, k_stampZoom, k_stampFade);
    fade(m_rightStamp, 0, k_stampFade, [this, stamp] { restoreStamp(stamp); });
    ++m_chipsLeft;
    awardChip();
}

void Game_LapwingScreen::restoreStamp(FRect rect)
{
    m_rightStamp->setVisible(false);
    m_rightStamp->setRect(rect);
    m_rightStamp->setAlpha(255);
}

void Game_LapwingScreen::onWrongDigit()
{
    const std::size_t item = currentItem();
    playLoseSound();
    setMood(k_moodLoseSmall);
    say(service<FRandom>().pick(m_wrongLines), &Game_LapwingScreen::finishProduct);
    m_wrongMarks[item]->setVisible(true);
    m_wrongPrice->setVisible(true);
}

void Game_LapwingScreen::finishProduct()
{
    m_rightStamp->setVisible(false);
    const std::size_t item = currentItem();
    // The card comes back down with the price on it, and keeps it.
    m_cardPrices[item]->setText(formatAmount(m_priceChoices[item].realPrice));
    if (m_wrongMarks[item]->isVisible())
        m_cardPrices[item]->setColor(k_missedPriceColor);
    const FHandle<FWidgetContainer>& card = m_priceCards[item];
    --m_productsLeft;
    playSound(m_slideSound);
    slide(card, card->getPosition() + FPoint{0, m_cardSlide->getHeight()}, k_cardDown,
          &Game_LapwingScreen::nextProductOrDrops);
}

void Game_LapwingScreen::nextProductOrDrops()
{
    m_rightPrice->setVisible(false);
    m_wrongPrice->setVisible(false);
    if (m_productsLeft > 0)
        return moveToView(k_firstItemView + static_cast<int>(currentItem()), &Game_LapwingScreen::presentItem,
                          k_toItem);
    wait(1000, &Game_LapwingScreen::announceDrops);
}

// The board

void Game_LapwingScreen::announceDrops()
{
    setCount(L"{numberOfChipsToDrop}", m_chipsLeft);
    const SpokenLine& line = m_chipsLeft == 1 ? m_oneChipLine : m_chipsLines[static_cast<std::size_t>(m_chipsLeft - 2)];
    say(line, &Game_LapwingScreen::moveToBoard);
}

void Game_LapwingScreen::moveToBoard()
{
    m_itemWidgets[0]->fadeOutMusicUnlessItHasSound(k_musicFadeMs);
    const Step both = afterAll(2, &Game_LapwingScreen::explainBoard);
    moveToView(k_boardView, both, k_cut);
    say(m_boardLine, both);
}

void Game_LapwingScreen::explainBoard()
{
    say(m_explainLine, &Game_LapwingScreen::prepareDrop);
}

void Game_LapwingScreen::prepareDrop()
{
    if (!m_anyLanding)
        getApplication().crowd().raiseCrowd({.durationMs = 5000, .level = 32});
    m_totalLabel->setText(formatAmount(m_total));
    m_slot = -1;
    if (!m_dropExplained && m_chipsLeft != 1) {
        m_dropExplained = true;
        remark(m_dropLine);
    } else if (m_chipsLeft == 1) {
        remark(m_lastChipLine);
    } else {
        remark(service<FRandom>().pick(m_nextChipLines));
    }
    enableDrag();
}

void Game_LapwingScreen::enableDrag()
{
    m_dragEnabled = true;
    m_dropGuide->setVisible(true);
    m_chipGlows[static_cast<std::size_t>(m_chipsLeft - 1)]->setBlinking(true);
    addHint(m_dropHint, PopupSide::k_rightHanging, *m_dropAnchor);
    topChip()->setPointerCursor(0, getApplication().cursor(CursorType::k_hand));
    setMood(k_moodThink);
}

void Game_LapwingScreen::onPointerDown(const FPointerEvent& event)
{
    Game_LapwingScreenBinding::onPointerDown(event);
    if (!event.isPrimary() || !m_dragEnabled || m_carried.isCarrying() || getApplication().isPaused())
        return;
    const FHandle<FImage>& chip = topChip();
    if (chip->isVisible() && chip->getRect().contains(chip->mapFromScreen(event.position)))
        pickUpChip(event.position);
}

void Game_LapwingScreen::pickUpChip(FPoint position)
{
    playSound(m_awardSound);
    gameLog.write("widget: {}", m_chipsLeft);
    m_chipGlows[static_cast<std::size_t>(m_chipsLeft - 1)]->setBlinking(false);
    m_dropZoneGlow->setBlinking(true);
    topChip()->setPointerCursor(0, getApplication().cursor(CursorType::k_pointer));
    m_carried.pickUp(topChip(), position, carriedChipSize(position));
}

FSize Game_LapwingScreen::carriedChipSize(FPoint position) const
{
    const FPointF board = m_board.screenToBoard(m_boardLayer->mapFromAncestor(position));
    const int side = std::clamp(m_board.chipSizeAt(board), k_smallestCarriedChip, k_largestCarriedChip);
    return {side, side};
}

void Game_LapwingScreen::onPointerMove(const FPointerEvent& event)
{
    Game_LapwingScreenBinding::onPointerMove(event);
    if (!m_carried.isCarrying())
        return;
    m_carried.follow(event.position, carriedChipSize(event.position));
}

void Game_LapwingScreen::onPointerUp(const FPointerEvent& event)
{
    Game_LapwingScreenBinding::onPointerUp(event);
    if (!m_carried.isCarrying() || !event.isPrimary())
        return;
    m_dropZoneGlow->setBlinking(false);
    const FPoint corner = m_boardLayer->mapFromAncestor(m_carried.screenPosition());
    if (const std::optional<FPoint> start = m_board.acceptRelease(corner))
        return releaseChip(*start);
    // Among the pegs or off the board: back to the tray, for another try.
    m_carried.putBack();
    m_chipGlows[static_cast<std::size_t>(m_chipsLeft - 1)]->setBlinking(true);
    topChip()->setPointerCursor(0, getApplication().cursor(CursorType::k_hand));
}

void Game_LapwingScreen::releaseChip(FPoint corner)
{
    clearPopups();
    const FHandle<FWidget> chip = m_carried.letGo();
    m_dragEnabled = false;
    m_dropGuide->setVisible(false);
    --m_chipsLeft;
    m_chipCountLabel->setVisible(m_chipsLeft > 0);
    m_chipCountLabel->setText(std::to_wstring(m_chipsLeft));

    m_board.release(corner);
    chip->reparent(m_boardLayer);
    chip->placeBehind(m_boardFront);
    chip->setRect(m_board.chipRect());
    m_clock.reset();
    m_fallSteps = 0;
    m_landingLineDone = m_blinksDone = false;
    m_falling = true;
}

void Game_LapwingScreen::onChipFalling()
{
    setMood(k_moodAnticipation);
    remark(service<FRandom>().pick(m_fallingLines));
}

void Game_LapwingScreen::onUpdate(int elapsedMs)
{
    Game_LapwingScreenBinding::onUpdate(elapsedMs);
    if (!m_falling)
        return;
    advanceChip(m_clock.advance(elapsedMs, getApplication().isPaused()));
}

void Game_LapwingScreen::advanceChip(int steps)
{
    if (steps == 0)
        return;
    FRandom& random = service<FRandom>();
    // However many pegs a frame's steps touched, one sound. Each touch draws its sound at once, so that the chances of
    // the fall come in the same order however the time is cut into frames, and the chip falls the same way. The falling
    // line draws its chances too, so it is timed by the fall's own steps, not by a timer of the frames: it comes before
    // the step that ends a second after the let-go.
    std::optional<std::size_t> pegSound;
    for (int step = 0; step < steps && !m_board.hasLanded(); ++step) {
        if (++m_fallSteps * LapwingBoard::k_stepMs == k_fallingLineDelayMs)
            onChipFalling();
        if (m_board.step(random))
            pegSound = random.index(m_pegSounds.size());
    }
    if (pegSound)
        playPegSound(*pegSound);
    const FHandle<FImage>& chip = m_chips[static_cast<std::size_t>(m_chipsLeft)];
    chip->setRect(m_board.chipRect());
    chip->setRotation(static_cast<float>(m_board.spin()));
    if (m_board.hasLanded())
        land();
}

void Game_LapwingScreen::playPegSound(std::size_t sound)
{
    playSound(m_pegSounds.at(sound));
}

void Game_LapwingScreen::land()
{
    m_falling = false;
    cancelWait();
    m_slot = m_board.slot();
    const auto slot = static_cast<std::size_t>(m_slot);
    const int value = k_lapwingSlotValues[slot];
    m_total += value;
    m_totalLabel->setText(formatAmount(m_total));

    const auto lineDone = [this] {
        m_landingLineDone = true;
        joinLanding();
    };
    if (value > 0) {
        setAmount(L"{currentDropWinnings}", value);
        // Two lines for each amount, in the order of the amounts.
        const auto amount = static_cast<std::size_t>(std::ranges::find(k_paidAmounts, value) - k_paidAmounts.begin());
        say(m_landingLines[2 * amount + service<FRandom>().index(2)], lineDone);
        setMood(value == k_lapwingSlotValues[k_lapwingTopSlot] ? k_moodWinMedium : k_moodWinSmall);
        getApplication().crowd().raiseCrowdForDuration(value == k_lapwingSlotValues[k_lapwingTopSlot] ? 5000 : 1000);
    } else {
        say(service<FRandom>().pick(m_emptyLines), lineDone);
    }
    m_anyLanding = true;
    m_landingSounds = k_slotCues[slot].sounds;
    blinkSlot(0);
}

void Game_LapwingScreen::blinkSlot(int blink)
{
    const auto slot = static_cast<std::size_t>(m_slot);
    if (m_landingSounds > 0) {
        --m_landingSounds;
        if (k_lapwingSlotValues[slot] == 0) {
            commiserate(k_moodLoseSmall);
        } else {
            playSound(m_landingChime);
        }
    }
    // On for one beat, off for the next, so many times.
    if (blink == 2 * k_slotCues[slot].blinks)
        return endLanding();
    m_slotLights[slot]->setVisible(blink % 2 == 0);
    m_lights->after(k_blinkMs, [this, blink] { blinkSlot(blink + 1); });
}

void Game_LapwingScreen::endLanding()
{
    const FHandle<FImage>& chip = m_chips[static_cast<std::size_t>(m_chipsLeft)];
    chip->setVisible(false);
    chip->setRotation(0);
    m_slotLights[static_cast<std::size_t>(m_slot)]->setVisible(false);
    m_blinksDone = true;
    if (m_chipsLeft > 0)
        return joinLanding();

    // The crowd cheers the longer the more was won, and not at all for nothing.
    if (m_total > 0)
        getApplication().crowd().raiseCrowdForDuration(2 * m_total);
    fileResult();
    chaseLights(0, nothing);
    if (m_total == 0) {
        // This takes the place of the landing line, if that is still being said, and ends the game in its stead.
        m_landingLineDone = false;
        playApplause();
        return say(m_nothingWonText, [this] {
            m_landingLineDone = true;
            joinLanding();
        });
    }
    joinLanding();
}

void Game_LapwingScreen::fileResult()
{
    m_cashWon.push_back(m_total);
    m_resultData.push_back(judgeLapwing(m_total).allInTheTop);
    setMood(m_total == 0                                      ? k_moodLoseBig
            : m_total < k_lapwingSlotValues[k_lapwingTopSlot] ? k_moodWinSmall
                                                              : k_moodWinBig);
}

void Game_LapwingScreen::joinLanding()
{
    if (!m_landingLineDone || !m_blinksDone)
        return;
    m_landingLineDone = m_blinksDone = false;
    if (m_chipsLeft > 0)
        return prepareDrop();
    // Money won is shown as the game ends, and the line about the last slot, which may have paid nothing, would
    // talk over it; the nothing-won text stays as the last word.
    if (m_total > 0)
        m_dialogueBox->clear();
    const LapwingOutcome outcome = judgeLapwing(m_total);
    outcome.won ? win(outcome.grade) : lose(outcome.grade);
}

void Game_LapwingScreen::resetInputState()
{
    if (m_carried.isCarrying())
        m_carried.putBack();
    Game_LapwingScreenBinding::resetInputState();
}
