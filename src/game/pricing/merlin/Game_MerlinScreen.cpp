#include "game/pricing/merlin/Game_MerlinScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"
#include "game/widgets/ContestantPanel.h"

namespace {

constexpr int k_homeView = 0;
constexpr int k_firstItemView = 1;
constexpr int k_boardView = 5;

constexpr int k_topAmountDelayMs = 2500;
constexpr FTiming k_toBoardRules{1500, EasingCurve::k_easeOut};
constexpr FTiming k_toItem{1000, EasingCurve::k_easeOut};
constexpr FTiming k_boardMove{250, EasingCurve::k_easeOut};
constexpr FTiming k_coverSlide{1000};
constexpr FTiming k_coverFade{1000, EasingCurve::k_easeIn};
constexpr FTiming k_tagLift{1000};
constexpr FTiming k_pulse{1000};
constexpr int k_afterAnswerMs = 500;
constexpr int k_beforeChipMs = 200;
constexpr FTiming k_chipGrow{50};
constexpr FTiming k_chipSettle{250};
constexpr float k_chipGrowth = 2;
constexpr int k_musicFadeMs = 2000;
constexpr int k_beforeBoardMs = 2000;
constexpr int k_punchFrameMs = 25;
constexpr int k_beforeResultMs = 500;
constexpr int k_topTicks = 20;
constexpr int k_topTickGapMs = 100;

constexpr Crowd::Raise k_welcome{.durationMs = 4000, .level = 48};
constexpr Crowd::Raise k_rightCheer{.durationMs = 3000, .level = 42};
constexpr Crowd::Raise k_ticketCheer{.durationMs = 5000, .level = 48};
constexpr Crowd::Raise k_sympathy{.durationMs = 3000, .level = 48, .applauseOnly = true};

Mood moodFor(int total)
{
    if (total >= k_merlinBigWin)
        return k_moodWinBig;
    if (total >= 1000)
        return k_moodWinMedium;
    return total > 0 ? k_moodWinSmall : k_moodLoseBig;
}

} // namespace

Game_MerlinScreen::Game_MerlinScreen()
{
    lightArcade(m_lightRig);
    fetchItems();
    buildBoard();
    makeBoardBlinker();
    m_punchFrames->ensureLoaded();
    m_punchAnimation->attachTo(*m_punchImage, m_punchFrames);
    m_punchAnimation->setCompletionListener(queued([this] { onPunchAnimationDone(); }));
    const FRect grid = m_gridArea->getRect();
    m_cellSize = {grid.width() / k_merlinColumns, grid.height() / k_merlinRows};
}

void Game_MerlinScreen::fetchItems()
{
    const ProductQuery items{.lowest = 9.5f, .highest = 111.49f, .gameType = k_screenMerlin, .count = k_merlinItems};
    m_items = fetchProducts(k_scriptMerlin, k_lineItems, {items});
    FRandom& random = service<FRandom>();
    for (std::size_t item = 0; item < k_merlinItems; ++item) {
        m_itemWidgets[item] = placeProduct(m_items[item], *m_productSlots[item]);
        m_itemWidgets[item]->setIgnoreInput(true);
        m_prices[item] = m_items[item]->roundedPrice();
        m_falsePrices[item] = merlinFalsePrice(m_prices[item], random);
        m_priceLabels[item]->setText(formatAmount(m_prices[item]));
        m_falsePriceLabels[item]->setText(formatAmount(m_falsePrices[item]));
    }
    logPrices();
}

void Game_MerlinScreen::logPrices() const
{
    for (std::size_t item = 0; item < k_merlinItems; ++item)
        gameLog.write("{}, t: {}", m_falsePrices[item], m_prices[item]);
}

void Game_MerlinScreen::buildBoard()
{
    m_tickets = dealMerlinBoard(service<FRandom>());
    logBoard();
}

void Game_MerlinScreen::logBoard() const
{
    for (std::size_t hole = 0; hole < k_merlinHoles; ++hole)
        gameLog.write("{}: {}{}", hole, m_tickets[hole].value, m_tickets[hole].secondChance ? "; SECOND CHANCE" : "");
}

/// The glow round the grid blinks while a punch is awaited. Its button only gives the grid its cursor once the board
/// opens; the screen itself takes the presses.
void Game_MerlinScreen::makeBoardBlinker()
{
    m_boardBlinker = m_punchBoard->makeChild<BlinkingButton>();
    m_boardBlinker->copyPlacement(*m_blinkerPlacement);
    m_boardBlinker->setHitRect(m_gridArea->getRect());
    m_boardBlinker->setStyle({.hiddenWhenStopped = true});
    m_boardBlinker->setHoverSound(m_hoverSound);
    m_boardBlinker->button().setIgnoreInput(true);
}

void Game_MerlinScreen::startGame()
{
    setMood(k_moodIdle);
    getApplication().crowd().raiseCrowd(k_welcome);
    sayOpening(m_openingLine, {k_merlinTopTicket, k_topAmountDelayMs, m_topAmountSpot->getCenter()}, k_rules);
}

void Game_MerlinScreen::runPhase(MerlinPhase phase)
{
    switch (phase) {
    case k_rules: setMood(k_moodIdle); return say(m_rulesLine, k_boardRules);
    case k_boardRules: {
        const Step both = afterAll(2, k_toFirstItem);
        moveToView(k_boardView, both, k_toBoardRules);
        return say(m_boardRulesLine, both);
    }
    case k_toFirstItem: {
        const Step both = afterAll(2, k_uncover);
        moveToView(k_firstItemView, both, k_toItem);
        return say(m_startLines, both);
    }

    case k_uncover: return uncoverProduct();
    case k_ask: return askQuestion();
    case k_lifted: return onLifted();
    case k_awardChip: return awardChip();
    case k_nextItem: return finishProduct();
    case k_allPriced: return afterLastItem();

    case k_openBoard: return openBoard();
    case k_punchPrompt: return remark(m_punchPromptLines);
    case k_secondChance: return say(m_secondChanceLine, &Game_MerlinScreen::keepSecondChance);
    case k_offerChoice: return say(m_keepOrTryLines, &Game_MerlinScreen::offerChoice);
    case k_lastTicket: return say(m_lastTicketLine, k_gameOver);
    case k_gameOver: return gameOver();
    case k_fileResult: return fileResult();
    }
}

// The items

/// The shutter drops off the card as the host brings the item on. The calls, still hidden, move under the card now,
/// so that they stand there by the time their hints are placed.
void Game_MerlinScreen::uncoverProduct()
{
    m_callPanel->setPosition({m_productCards[m_productIndex]->getPosition().x, m_callPanel->getPosition().y});
    const FHandle<FImage>& cover = m_covers[m_productIndex];
    slide(cover, cover->getPosition() + FPoint{0, cover->getHeight()}, k_coverSlide);
    fade(cover, 0, k_coverFade);
    m_itemWidgets[m_productIndex]->showProduct();
    sayItemLine();
}

void Game_MerlinScreen::sayItemLine()
{
    if (m_productIndex == 0)
        return say(m_firstProductLines, k_ask);
    if (m_productIndex + 1 == k_merlinItems)
        return say(m_lastProductLines, k_ask);
    say(m_nextProductLines, k_ask);
}

/// The buttons come up at once, and an answer given while the item is still being described skips the question.
void Game_MerlinScreen::showQuestion()
{
    setAmount(L"{falsePrice}", m_falsePrices[m_productIndex]);
    // Left of the calls under the first items stands the contestant, whose name tag the lower bubble would cover:
    // there the bubbles open to the right, over the board, which is not in play yet.
    addStackedHints(getApplication().expandPlaceholders(m_higherHint), *m_questionAnchorA, m_lowerHint,
                    *m_questionAnchorB, m_callPanel->screenRect().left >= k_screenSize.width / 2);
}

void Game_MerlinScreen::askQuestion()
{
    showQuestion();
    m_callPanel->setVisible(true);
    m_callPanel->bringToFront();
    setMood(k_moodIdle);
    m_answered = false;
    m_answering = true;
    presentProduct(m_itemWidgets[m_productIndex], [this] {
        if (m_answered)
            return;
        setMood(k_moodThink);
        remark(m_questionLines);
    });
}

void Game_MerlinScreen::answer(PriceCall call)
{
    if (!m_answering || getApplication().isPaused())
        return;
    m_answering = false;
    m_answered = true;
    clearPopups();
    m_itemWidgets[m_productIndex]->stopMedia();
    const int price = m_prices[m_productIndex];
    const int falsePrice = m_falsePrices[m_productIndex];
    m_answerLabels[m_productIndex]->setText(price > falsePrice ? m_higherText : m_lowerText);
    m_lastRight = isRightCall(call, price, falsePrice);
    if (m_lastRight) {
        playWinSound();
        paySmallItem(*m_items[m_productIndex]);
        ++m_chips;
        remark(m_rightLines);
    } else {
        playLoseSound();
        remark(m_wrongLines);
    }
    m_answerLabels[m_productIndex]->setVisible(true);
    m_priceLabels[m_productIndex]->setVisible(true);
    m_callPanel->setVisible(false);
    setMood(k_moodIdle);
    liftPriceTag();
}

/// The tag rises into the rail above the card and uncovers the real price.
void Game_MerlinScreen::liftPriceTag()
{
    const int height = m_priceTags[m_productIndex]->getHeight();
    const FPoint lift{0, -(height + height / 5)};
    const FHandle<FImage>& tag = m_priceTags[m_productIndex];
    const FHandle<FLabel>& falsePrice = m_falsePriceLabels[m_productIndex];
    tag->bringToFront();
    falsePrice->bringToFront();
    slide(tag, tag->getPosition() + lift, k_tagLift);
    slide(falsePrice, falsePrice->getPosition() + lift, k_tagLift, k_lifted);
    setMood(k_moodAnticipation);
}

void Game_MerlinScreen::onLifted()
{
    if (!m_lastRight) {
        setMood(k_moodLoseSmall);
        return wait(k_afterAnswerMs, k_nextItem);
    }
    setMood(k_moodClap);
    getApplication().crowd().raiseCrowd(k_rightCheer);
    wait(k_afterAnswerMs, k_awardChip);
}

/// The chip turns up in the contestant's panel, swells and settles.
void Game_MerlinScreen::awardChip()
{
    playSound(m_awardSound);
    const FHandle<FImage>& chip = m_chipWidgets[static_cast<std::size_t>(m_chips - 1)];
    m_contestantPanel->addWidget(chip);
    wait(k_beforeChipMs, [this, chip] { growChip(chip); });
}

void Game_MerlinScreen::growChip(FHandle<FImage> chip)
{
    m_chipZoom->setTarget(chip);
    m_chipZoom->setCompletionListener(queued([this, chip] { settleChip(chip); }));
    m_chipZoom->zoomTo(k_chipGrowth, k_chipGrow);
}

void Game_MerlinScreen::settleChip(FHandle<FImage> chip)
{
    chip->setVisible(true);
    m_chipZoom->setCompletionListener({});
    m_chipZoom->zoomTo(1, k_chipSettle);
    wait(k_afterAnswerMs, k_nextItem);
}

void Game_MerlinScreen::finishProduct()
{
    m_falsePriceLabels[m_productIndex]->setVisible(false);
    m_priceTags[m_productIndex]->setVisible(false);
    m_itemWidgets[m_productIndex]->stopMedia();
    if (++m_productIndex < k_merlinItems)
        return moveToView(k_firstItemView + static_cast<int>(m_productIndex), k_uncover, k_toItem);
    goTo(k_allPriced);
}

void Game_MerlinScreen::afterLastItem()
{
    setMood(k_moodIdle);
    m_itemWidgets[0]->fadeOutMusicUnlessItHasSound(k_musicFadeMs);
    if (m_chips == 0)
        return say(m_noChipsLine, k_gameOver);
    setCount(L"{chipsWon}", m_chips);
    remark(m_chips == 1 ? m_oneChipText : m_chipsText);
    wait(k_beforeBoardMs, k_openBoard);
}

// The board

void Game_MerlinScreen::openBoard()
{
    m_punches = MerlinPunches(m_chips);
    m_highlight->setVisible(false);
    startPulse();
    // A bubble stays where it is put: the board's goes up once the camera has come to the board.
    viewBoard([this] { addHint(m_boardHint, PopupSide::k_rightHanging, *m_boardPopupAnchor); });
    m_boardBlinker->button().setIgnoreInput(false);
    m_boardBlinker->setBlinking(true);
    say(m_boardLine, k_punchPrompt);
}

/// The board waits for a punch once it is in view.
void Game_MerlinScreen::viewBoard(const std::function<void()>& then)
{
    moveToView(
        k_boardView,
        [this, then] {
            m_boardState = Board::k_waiting;
            if (then)
                then();
        },
        k_boardMove);
}

void Game_MerlinScreen::startPulse()
{
    m_highlightUp = false;
    fade(m_highlight, 255, k_pulse, [this] { pulseHighlight(); });
}

/// The highlight under the pointer pulses while the board waits.
void Game_MerlinScreen::pulseHighlight()
{
    if (m_boardState != Board::k_waiting && m_boardState != Board::k_closed)
        return;
    const bool up = std::exchange(m_highlightUp, !m_highlightUp);
    fade(m_highlight, up ? 255 : 0, k_pulse, [this] { pulseHighlight(); });
}

std::optional<std::size_t> Game_MerlinScreen::holeAt(FPoint point) const
{
    if (m_dialogueBox->hitTest(point) || m_contestantPanel->coversPoint(point))
        return std::nullopt;
    const FPoint inGrid = m_gridArea->mapFromScreen(point) - m_gridArea->getPosition();
    return merlinHoleAt(inGrid, m_cellSize);
}

FRect Game_MerlinScreen::cellOf(std::size_t hole) const
{
    const auto column = static_cast<int>(hole) % k_merlinColumns;
    const auto row = static_cast<int>(hole) / k_merlinColumns;
    const FPoint corner = m_gridArea->getPosition() + FPoint{column * m_cellSize.width, row * m_cellSize.height};
    return FRect::at(corner, m_cellSize);
}

void Game_MerlinScreen::onPointerMove(const FPointerEvent& event)
{
    PricingGameScreen::onPointerMove(event);
    if (m_boardState != Board::k_waiting || !event.isPrimary())
        return;
    m_highlight->setVisible(false);
    if (const std::optional<std::size_t> hole = holeAt(event.position)) {
        m_highlight->setPosition(cellOf(*hole).topLeft());
        m_highlight->setVisible(true);
    }
}

/// A press on a hole punches it, while the board waits and no step is pending.
void Game_MerlinScreen::onPointerDown(const FPointerEvent& event)
{
    PricingGameScreen::onPointerDown(event);
    if (getApplication().isPaused() || m_boardState != Board::k_waiting || isWaiting())
        return;
    const std::optional<std::size_t> hole = holeAt(event.position);
    if (!hole)
        return;
    if (m_punched[*hole])
        return remark(m_punchedText);
    clearPopups();
    m_boardBlinker->setBlinking(false);
    m_punched[*hole] = true;
    punchHole(*hole);
}

void Game_MerlinScreen::punchHole(std::size_t hole)
{
    m_boardState = Board::k_punching;
    m_currentHole = hole;
    viewHome();
    playSound(service<FRandom>().pick(m_punchSounds));
    const FRect cell = cellOf(hole);
    markPunched(cell.topLeft());

    const BoardHole& ticket = m_tickets[hole];
    m_lastPunch = m_punches.punch(ticket);
    if (ticket.secondChance)
        m_recordLabels.at(static_cast<std::size_t>(m_punches.secondChances() - 1))->setText(formatAmount(ticket.value));
    else
        m_contestantPanel->removeWidget(m_chipWidgets[static_cast<std::size_t>(m_punches.chips())]);
    if (m_lastPunch.next == MerlinPunches::Next::k_lastTicket)
        m_boardState = Board::k_over;
    m_ticketValueLabel->setText(formatAmount(ticket.value));

    // The ticket flies out of its hole to the stand, unfolding on its way.
    const int flightMs = m_punchFrames->getFrameCount() * k_punchFrameMs;
    m_punchImage->setCenter(cell.center());
    slide(m_punchImage, m_ticketImage->getPosition(), {flightMs, EasingCurve::k_easeOut});
    m_punchImage->setVisible(true);
    m_punchImage->bringToFront();
    m_punchAnimation->play({.ms = flightMs});
    setMood(k_moodAnticipation);
    sayTicket();
}

void Game_MerlinScreen::viewHome()
{
    moveToView(k_homeView, nothing, k_boardMove);
}

/// The next of the marks goes over the hole whose cell has its corner there.
void Game_MerlinScreen::markPunched(FPoint corner)
{
    const FHandle<FImage>& mark = m_punchMarks.at(m_marksUsed++);
    mark->setPosition(corner);
    mark->setVisible(true);
}

/// The value, in words to the voice; the total too when a second chance came before.
void Game_MerlinScreen::sayTicket()
{
    const int value = m_tickets[m_currentHole].value;
    setAmount(L"{value}", value);
    const auto kind =
        static_cast<std::size_t>(std::ranges::find(k_merlinTicketValues, value) - k_merlinTicketValues.begin());
    SpokenLine line = m_ticketLines.at(kind);
    if (value != m_punches.total()) {
        setAmount(L"{total}", m_punches.total());
        line.text = makeText(std::wstring(textOf(line.text)) + L" " + std::wstring(textOf(m_totalText)));
    }
    const auto next = [this] {
        switch (m_lastPunch.next) {
        case MerlinPunches::Next::k_secondChance: return k_secondChance;
        case MerlinPunches::Next::k_choice: return k_offerChoice;
        case MerlinPunches::Next::k_lastTicket: return k_lastTicket;
        }
        return k_lastTicket;
    };
    say(line, next(), {.skippable = false});
}

void Game_MerlinScreen::onPunchAnimationDone()
{
    playSound(m_ticketSound);
    m_punchImage->setVisible(false);
    m_ticketImage->setVisible(true);
    m_ticketValueLabel->setVisible(true);
    m_secondChanceBanner->setVisible(m_tickets[m_currentHole].secondChance);
    if (m_lastPunch.letDown) {
        getApplication().crowd().raiseCrowd(k_sympathy);
        return setMood(k_moodLoseSmall);
    }
    setMood(k_moodWinMedium);
    getApplication().crowd().raiseCrowd(k_ticketCheer);
}

/// The ticket goes to the contestant's panel, and the board waits for the free punch.
void Game_MerlinScreen::keepSecondChance()
{
    viewBoard();
    m_boardBlinker->setBlinking(true);
    for (const FHandle<FWidget>& part : std::initializer_list<FHandle<FWidget>>{
             m_recordBacks[m_recordsShown], m_recordLabels[m_recordsShown], m_recordIcons[m_recordsShown]}) {
        m_contestantPanel->addWidget(part);
        part->setVisible(true);
        part->bringToFront();
    }
    ++m_recordsShown;
    hideTicket();
    startPulse();
}

void Game_MerlinScreen::offerChoice()
{
    setMood(k_moodThinkHard);
    setAmount(L"{value}", m_punches.total());
    addStackedHints(m_tryAgainHint, *m_choiceAnchorB, getApplication().expandPlaceholders(m_keepHint), *m_choiceAnchorA,
                    true);
    m_boardState = Board::k_choosing;
    for (const FHandle<FButton>& button : {m_tryAgainButton, m_keepButton}) {
        button->setVisible(true);
        button->bringToFront();
    }
}

void Game_MerlinScreen::onTryAgainClicked(FButton&)
{
    if (m_boardState != Board::k_choosing || getApplication().isPaused())
        return;
    clearPopups();
    clearSecondChanceRecords();
    hideTicket();
    m_punches.tryAgain();
    m_boardState = Board::k_waiting;
    viewBoard();
    m_boardBlinker->setBlinking(true);
    startPulse();
    m_keepButton->setVisible(false);
    m_tryAgainButton->setVisible(false);
    // With one chip to go the contestant is told to punch again; with more, the board blinks for itself.
    if (m_punches.chips() == 1)
        remark(m_punchPromptLines);
}

void Game_MerlinScreen::onKeepClicked(FButton&)
{
    if (m_boardState != Board::k_choosing || getApplication().isPaused())
        return;
    m_boardState = Board::k_over;
    clearPopups();
    setMood(k_moodIdle);
    setAmount(L"{value}", m_punches.total());
    m_keepButton->setVisible(false);
    m_tryAgainButton->setVisible(false);
    say(m_keepLine, k_gameOver);
}

void Game_MerlinScreen::hideTicket()
{
    m_ticketImage->setVisible(false);
    m_ticketValueLabel->setVisible(false);
    m_secondChanceBanner->setVisible(false);
}

void Game_MerlinScreen::clearSecondChanceRecords()
{
    for (std::size_t record = 0; record < m_recordBacks.size(); ++record) {
        for (const FHandle<FWidget>& part : std::initializer_list<FHandle<FWidget>>{
                 m_recordBacks[record], m_recordLabels[record], m_recordIcons[record]}) {
            m_contestantPanel->removeWidget(part);
            part->setVisible(false);
        }
    }
    m_recordsShown = 0;
}

/// The board closes, and the result follows after a short pause.
void Game_MerlinScreen::gameOver()
{
    gameLog.write("game over");
    m_boardState = Board::k_over;
    wait(k_beforeResultMs, k_fileResult);
}

void Game_MerlinScreen::fileResult()
{
    const int total = m_punches.total();
    if (total == k_merlinTopTicket)
        getApplication().sound().playRepeatedEffect(k_topTicks, k_topTickGapMs);
    hideTicket();
    clearSecondChanceRecords();
    const MerlinOutcome outcome = merlinOutcome(total);
    m_cashWon.push_back(total);
    m_resultData = {m_punches.secondChances(), outcome.bigWin ? 1 : 0};
    setMood(moodFor(total));
    outcome.won ? win(outcome.grade) : lose(outcome.grade);
}

void Game_MerlinScreen::resetInputState()
{
    m_punchAnimation->stop();
    m_chipZoom->stop();
    m_boardBlinker->setBlinking(false);
    PricingGameScreen::resetInputState();
}
