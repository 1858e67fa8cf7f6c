#include "game/pricing/sanderling/Game_SanderlingScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"
#include "game/widgets/ContestantPanel.h"

namespace {

constexpr int k_overviewView = 0;
constexpr int k_boardView = 1;
constexpr int k_closeUpView = 2;
constexpr int k_firstPairView = 3;

/// The glow of an item rings its true price, and that of a box the front of the box.
constexpr float k_itemGlowWidth = 0.15f;
constexpr float k_itemGlowHeight = 0.4f;
constexpr float k_boxGlowWidth = 0.05f;
constexpr float k_boxGlowHeight = 0.14f;

constexpr FTiming k_coverFade{800};
constexpr FTiming k_coverSlide{1000, EasingCurve::k_easeOut};
constexpr FTiming k_boxLeaves{2000, EasingCurve::k_easeOut};
constexpr FTiming k_flashTiming{800};
constexpr FTiming k_cutTiming{0};
constexpr FTiming k_lidLifts{2000, EasingCurve::k_easeOut};
constexpr FTiming k_lidFade{800};
constexpr FTiming k_prizeRises{250, EasingCurve::k_easeIn};
constexpr Crowd::Raise k_rightCheer{.durationMs = 4000, .level = 48};
constexpr int k_prizeTicks = 8;
constexpr int k_tickGapMs = 200;

} // namespace

Game_SanderlingScreen::Game_SanderlingScreen() : m_board(service<FRandom>())
{
    gameLog.write("Winning box = {}", m_board.winningBox() + 1);
    setView(k_boardView);
    lightArcade(m_lightRig);
    m_flash->setAlpha(0);
    for (std::size_t item = 0; item < k_sanderlingItems; ++item) {
        m_itemWidgets[item] = placeProduct(m_items[item], *m_productSlots[item]);
        m_itemWidgets[item]->setVisible(false);
    }
    makeGlows();
}

ProductList Game_SanderlingScreen::fetchItems()
{
    const ProductQuery items{
        .lowest = 2, .highest = 99.99f, .gameType = k_screenSanderling, .count = k_sanderlingItems};
    return fetchProducts(k_scriptSanderling, k_lineItems, {items});
}

void Game_SanderlingScreen::makeGlows()
{
    for (std::size_t item = 0; item < k_sanderlingItems; ++item) {
        const FHandle<BlinkingButton>& glow = m_itemGlows[item] =
            m_itemLayer->makeChild<BlinkingButton>(m_glowImage, m_hoverSound);
        glow->image().setRect(glowAround(m_actualPrices[item]->getRect(), k_itemGlowWidth, k_itemGlowHeight));
        glow->setHitRect(m_covers[item]->getRect());
        glow->button().setClickListener(then([this, item] { chooseItem(item); }));
    }
    BlinkingButton::formGroup(m_itemGlows);
    for (std::size_t box = 0; box < m_boxGlows.size(); ++box) {
        const FHandle<BlinkingButton>& glow = m_boxGlows[box] =
            m_boxGlowLayer->makeChild<BlinkingButton>(m_glowImage, m_hoverSound);
        glow->image().setRect(glowAround(m_boxGlowSpots[box]->getRect(), k_boxGlowWidth, k_boxGlowHeight));
        glow->setHitRect(m_boxes[box]->getRect());
        glow->button().setClickListener(then([this, box] { chooseBox(static_cast<int>(box)); }));
    }
    BlinkingButton::formGroup(m_boxGlows);
}

void Game_SanderlingScreen::startGame()
{
    setMood(k_moodClap);
    say(m_openingLine, k_introduction);
    showAmountCounter(k_sanderlingPrize, m_prizeAmount->getCenter());
}

void Game_SanderlingScreen::runPhase(SanderlingPhase phase)
{
    switch (phase) {
    case k_introduction:
        setMood(k_moodIdle);
        hideAmountCounter();
        return say(m_introductionLine, k_overview);
    case k_overview: return moveToView(k_overviewView, k_rules);
    case k_rules: return say(m_rulesLine, k_showPair);

    case k_showPair: return moveToView(k_firstPairView + static_cast<int>(m_pair), k_presentFirst);
    case k_presentFirst: return presentItem(firstItem(), k_presentSecond);
    case k_presentSecond: return presentItem(firstItem() + 1, k_prices);
    case k_prices: setPrices(); return goTo(k_chooseItem);
    case k_chooseItem: return offerItems();
    case k_choiceLine: setMood(k_moodAnticipation); return say(m_choiceLine, k_uncover);
    case k_uncover: return uncover();
    case k_judge: return judge();

    case k_showBoxes: return moveToView(k_boardView, k_boxesGoLine);
    case k_boxesGoLine: setMood(k_moodClap); return say(m_boxesGoLine, k_removeBoxes);
    case k_removeBoxes: return removeBoxes(m_board.removeHalfOfBoxes(), k_nextPair);
    case k_nextPair: return nextPair();

    case k_boxBoard:
        setMood(k_moodThink);
        // Both the last line and the opening of the box end the game, whichever comes first.
        queuePhases({k_gameOver});
        return moveToView(k_boardView, k_chooseBox);
    case k_chooseBox: return offerBoxes();
    case k_clearBoard: setMood(k_moodAnticipation); return removeBoxes(m_board.removeAllBut(m_pickedBox), k_flashIn);
    case k_flashIn: return startFlash();
    case k_cut: return showCloseUp();
    case k_flashOut: return fade(m_flash, 0, k_flashTiming, k_beforeReveal);
    case k_beforeReveal: return say(m_beforeRevealLine, k_reveal);
    case k_reveal: return reveal();
    case k_gameOver: return queueFinishGame();
    }
}

void Game_SanderlingScreen::presentItem(std::size_t item, Step next)
{
    const FHandle<ProductWidget>& widget = m_itemWidgets[item];
    widget->setVisible(true);
    widget->showProduct();
    presentProduct(widget, std::move(next));
}

void Game_SanderlingScreen::setPrices()
{
    const std::size_t first = firstItem();
    m_offer = dealSanderlingPair({m_items[first]->price, m_items[first + 1]->price}, service<FRandom>());
    for (std::size_t side = 0; side < 2; ++side) {
        m_actualPrices[first + side]->setText(formatAmount(m_offer.prices[side]));
        m_offeredPrices[first + side]->setText(formatAmount(m_offer.offered[side]));
    }
}

void Game_SanderlingScreen::offerItems()
{
    setMood(k_moodThink);
    remark(m_itemPrompt);
    clearPopups();
    // From between the pair's covers, right, hanging below them: over the pair below, which is still covered, or
    // under the last pair, over the floor. The items, tags and covers in play stay in sight; the pair above is out of
    // the view's top.
    const FRect cover = m_covers[firstItem()]->screenRect();
    addHint(m_itemHint, PopupSide::k_rightHanging,
            MessagePopup::Anchor({cover.right, cover.bottom + MessagePopup::k_tipInset}));
    beginItemChoice();
}

void Game_SanderlingScreen::beginItemChoice()
{
    for (std::size_t side = 0; side < 2; ++side)
        m_itemGlows[firstItem() + side]->setBlinking(true);
    m_choosingItem = true;
}

void Game_SanderlingScreen::endItemChoice()
{
    m_choosingItem = false;
    for (std::size_t side = 0; side < 2; ++side)
        m_itemGlows[firstItem() + side]->setBlinking(false);
}

void Game_SanderlingScreen::chooseItem(std::size_t item)
{
    // Only the two covers of the pair in play can be picked, and only once. A click in a pause counts for nothing.
    if (!m_choosingItem || item / 2 != m_pair || getApplication().isPaused())
        return;
    m_choice = item % 2;
    endItemChoice();
    clearPopups();
    m_choiceCorrect = m_choice == m_offer.halfPriceItem;
    goTo(k_choiceLine);
}

/// The cover of the pick slides off its true price.
void Game_SanderlingScreen::uncover()
{
    const std::size_t item = firstItem() + m_choice;
    const FPoint away = m_coverExitSpots[item]->getPosition();
    const Step uncovered = afterAll(4, k_judge);
    playSound(m_coverSound);
    fade(m_covers[item], 0, k_coverFade, uncovered);
    fade(m_captions[item], 0, k_coverFade, uncovered);
    slide(m_captions[item], away, k_coverSlide, uncovered);
    slide(m_covers[item], away, k_coverSlide, uncovered);
}

void Game_SanderlingScreen::judge()
{
    if (!m_choiceCorrect) {
        commiserate(k_moodLoseSmall);
        return say(m_wrongLine, k_nextPair);
    }
    playWinTicks();
    setMood(k_moodWinSmall);
    getApplication().crowd().raiseCrowd(k_rightCheer);
    say(m_rightLine, k_showBoxes);
    const std::size_t first = firstItem();
    if (const int payment = sanderlingPayment({m_items[first]->price, m_items[first + 1]->price}); payment > 0)
        payAtOnce(payment);
}

void Game_SanderlingScreen::removeBoxes(const std::vector<int>& boxes, Step next)
{
    if (boxes.empty())
        return goTo(next);
    playSound(m_fallSound);
    const Step gone = afterAll(static_cast<int>(boxes.size()), std::move(next));
    for (const int box : boxes) {
        const auto index = static_cast<std::size_t>(box);
        slide(m_boxes[index], m_boxExitSpots[index]->getPosition(), k_boxLeaves, gone);
    }
}

void Game_SanderlingScreen::nextPair()
{
    setMood(k_moodIdle);
    if (m_pair + 1 == k_sanderlingPairs)
        return goTo(k_boxBoard);
    ++m_pair;
    goTo(k_showPair);
}

void Game_SanderlingScreen::offerBoxes()
{
    clearPopups();
    setMood(k_moodThinkHard);
    // The hint points at a box that is still there.
    for (int box = 0; box < k_sanderlingBoxes; ++box) {
        if (!m_board.isRemoved(box)) {
            addHint(m_boxHint, PopupSide::k_leftRising, *m_boxes[static_cast<std::size_t>(box)]);
            break;
        }
    }
    beginBoxChoice();
    remark(m_boxPrompt);
}

void Game_SanderlingScreen::beginBoxChoice()
{
    for (int box = 0; box < k_sanderlingBoxes; ++box) {
        if (!m_board.isRemoved(box))
            m_boxGlows[static_cast<std::size_t>(box)]->setBlinking(true);
    }
    m_choosingBox = true;
}

void Game_SanderlingScreen::endBoxChoice()
{
    m_choosingBox = false;
    for (const FHandle<BlinkingButton>& glow : m_boxGlows)
        glow->setBlinking(false);
}

void Game_SanderlingScreen::chooseBox(int box)
{
    if (!m_choosingBox || m_board.isRemoved(box) || getApplication().isPaused())
        return;
    endBoxChoice();
    clearPopups();
    m_pickedBox = box;
    goTo(k_clearBoard);
}

/// A flash of light hides the cut to the picked box, seen close.
void Game_SanderlingScreen::startFlash()
{
    const auto box = static_cast<std::size_t>(m_pickedBox);
    m_closeUpBox->setImage(m_openBoxes[box]);
    m_closeUpLid->setImage(m_closedBoxes[box]);
    m_closeUpNumber->setImage(m_numberPlates[box]);
    // The contestant and the host stay in sight through the flash.
    m_flash->bringToFront();
    m_contestantPanel->bringToFront();
    m_dialogueBox->bringToFront();
    playSound(m_flashSound);
    fade(m_flash, 255, k_flashTiming, k_cut);
}

void Game_SanderlingScreen::showCloseUp()
{
    m_closeUp->setVisible(true);
    moveToView(k_closeUpView, k_flashOut, k_cutTiming);
}

/// The lid comes off. The line and the lid both step on, and the first of them ends the game.
void Game_SanderlingScreen::reveal()
{
    if (m_pickedBox == m_board.winningBox()) {
        getApplication().sound().playRepeatedEffect(k_prizeTicks, k_tickGapMs);
        getApplication().crowd().settleCrowd();
        m_cashWon.push_back(k_sanderlingPrize);
        say(m_prizeLine);
        setResult({.grade = Grade::k_neutral, .won = true});
        setMood(k_moodWinBig);
        m_prizeImage->setVisible(true);
        slide(m_prizeImage, m_prizeEndSpot->getPosition(), k_prizeRises);
    } else {
        playApplause();
        say(m_emptyLine);
        setResult({.grade = Grade::k_loss, .won = false});
        setMood(k_moodLoseBig);
        m_prizeImage->setVisible(false);
    }
    playSound(m_lidSound);
    const Step opened = afterAll(4, {});
    slide(m_closeUpLid, m_lidEndSpot->getPosition(), k_lidLifts, opened);
    slide(m_closeUpNumber, m_numberEndSpot->getPosition(), k_lidLifts, opened);
    fade(m_closeUpLid, 0, k_lidFade, opened);
    fade(m_closeUpNumber, 0, k_lidFade, opened);
}
