#include "game/pricing/redstart/Game_RedstartScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"
#include "game/widgets/BlinkingButton.h"

#include <cmath>

namespace {

constexpr int k_homeView = 0;
constexpr int k_boardView = 1;
constexpr int k_firstItemView = 2;

constexpr FTiming k_plateSlide{400};
constexpr int k_beforeStampMs = 500;
constexpr int k_afterStampMs = 500;
constexpr FTiming k_shutterLift{700, EasingCurve::k_easeOut};
constexpr int k_afterRevealMs = 650;
constexpr int k_bigWinTicks = 8;
constexpr int k_winTickGapMs = 200;
constexpr Crowd::Raise k_cheer{.durationMs = 4000, .level = 48};

} // namespace

Game_RedstartScreen::Game_RedstartScreen() : m_board(RedstartBoard::deal(service<FRandom>()))
{
    pickPrize();
    pickProducts();
    dealPrices();
    lightArcade(m_lightRig);
    makeGlows();
    gameLog.write("hidden row: {}", m_board.hiddenRow());
}

void Game_RedstartScreen::pickPrize()
{
    fetchPrize(k_scriptPrize4, {.lowest = 2000, .highest = 9999, .gameType = k_screenRedstart});
}

void Game_RedstartScreen::pickProducts()
{
    const ProductQuery items{.lowest = k_redstartLowest,
                             .highest = k_redstartHighest,
                             .gameType = k_screenRedstart,
                             .count = k_redstartItems};
    m_items = fetchProducts(k_scriptRedstart, k_lineItems, {items});
}

/// Each item goes on its stand with its two tags, one of them at its real price.
void Game_RedstartScreen::dealPrices()
{
    FRandom& random = service<FRandom>();
    for (std::size_t item = 0; item < k_redstartItems; ++item) {
        m_itemWidgets[item] = placeProduct(m_items[item], *m_productSlots[item]);
        // The false price is reckoned from the whole dollars that the tag shows.
        m_pairs[item] = dealPricePair(std::trunc(m_items[item]->price), random);
        gameLog.write("{}: {} or {}", item, m_pairs[item].realPrice(), m_pairs[item].falsePrice());
    }
    for (const FHandle<FLabel>& price : m_tagPrices)
        price->setText(L"");
    for (const FHandle<FLabel>& price : m_truePrices)
        price->setText(L"");
}

void Game_RedstartScreen::makeGlows()
{
    for (const std::size_t cell : k_redstartOuterCells) {
        const FHandle<BlinkingButton>& glow = m_cellGlows[cell] =
            m_set->makeChild<BlinkingButton>(m_cellGlow, m_hoverSound);
        glow->joinGroup(*m_marks[cell]);
        glow->setHitRect(m_cellSpots[cell]->getRect());
        glow->button().setClickListener(then([this, cell] { placeMark(cell); }));
    }
    for (std::size_t tag = 0; tag < m_tagGlows.size(); ++tag) {
        const FHandle<BlinkingButton>& glow = m_tagGlows[tag] =
            m_set->makeChild<BlinkingButton>(m_tagGlow, m_hoverSound);
        glow->joinGroup(*m_tags[tag]);
        glow->setHitRect(m_tagSpots[tag]->getRect());
        glow->button().setClickListener(then([this, tag] { choosePrice(tag); }));
    }
    std::vector<FHandle<BlinkingButton>> cells;
    for (const std::size_t cell : k_redstartOuterCells)
        cells.push_back(m_cellGlows[cell]);
    BlinkingButton::formGroup(cells);
    BlinkingButton::formGroup(m_tagGlows);
}

void Game_RedstartScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_openingLine, k_rules);
}

void Game_RedstartScreen::runPhase(RedstartPhase phase)
{
    switch (phase) {
    case k_rules: return say(m_welcomeLine, k_toBoard);
    case k_toBoard: return moveToView(k_boardView, k_placeMark);

    case k_placeMark: return offerCells();
    case k_markPlaced: setMood(k_moodIdle); return say(m_markPlacedLine, k_toItem);
    case k_toItem:
        return moveToView(k_firstItemView + static_cast<int>(m_productIndex),
                          &Game_RedstartScreen::showProductAndPrices);
    case k_choosePrice: return offerTags();
    case k_choiceMade: setMood(k_moodAnticipation); return say(m_choiceMadeLine, &Game_RedstartScreen::revealStep);
    case k_answer: return answer();

    case k_final: {
        setMood(k_moodAnticipation);
        const Step both = afterAll(2, k_openMiddle);
        say(m_finalLine, both);
        return moveToView(k_boardView, both);
    }
    case k_openMiddle: return openMiddle();
    case k_judge: return judge();
    case k_leave: moveToView(k_homeView); return queueFinishGame();
    }
}

// The board

void Game_RedstartScreen::offerCells()
{
    clearPopups();
    addHint(m_cellHint, PopupSide::k_leftRising, *m_boardHintAnchor);
    setMood(k_moodThink);
    m_waiting = Waiting::k_mark;
    for (const std::size_t cell : k_redstartOuterCells)
        m_cellGlows[cell]->setBlinking(m_board.canMark(cell));
    remark(m_placeMarkLine);
}

void Game_RedstartScreen::placeMark(std::size_t cell)
{
    if (m_waiting != Waiting::k_mark || !m_board.canMark(cell))
        return;
    m_waiting = Waiting::k_nothing;
    clearPopups();
    for (const std::size_t outer : k_redstartOuterCells)
        m_cellGlows[outer]->setBlinking(false);
    m_board.mark(cell);
    m_marks[cell]->setVisible(true);
    playSound(m_markSound);
    gameLog.write("mark {}: cell {}", m_board.marksPlaced(), cell);
    goTo(m_bothProductsDone ? k_final : k_markPlaced);
}

/// The shutters of the middle column lift together, and one of them leaves its redstart behind.
void Game_RedstartScreen::openMiddle()
{
    playSound(m_revealSound);
    m_marks[m_board.hiddenCell()]->setVisible(true);
    const Step lifted = afterAll(static_cast<int>(m_shutters.size()), [this] { wait(k_afterRevealMs, k_judge); });
    for (const FHandle<FImage>& shutter : m_shutters) {
        slide(shutter, shutter->getPosition() - FPoint{0, shutter->getHeight() / 2}, k_shutterLift);
        fade(shutter, 0, k_shutterLift, lifted);
    }
}

/// The result is filed with the verdict; the game ends when the host has given it.
void Game_RedstartScreen::judge()
{
    const bool won = m_board.isWinningBoard();
    gameLog.write("{} with {} marks", won ? "won" : "lost", m_board.marksPlaced());
    if (won) {
        setMood(k_moodWinBig);
        getApplication().sound().playRepeatedEffect(k_bigWinTicks, k_winTickGapMs);
        getApplication().crowd().raiseCrowd(k_cheer);
        filePrizeWon();
        return say(m_winLine, k_leave);
    }
    commiserate();
    setResult({.grade = Grade::k_loss, .won = false});
    say(m_board.marksPlaced() < 2 ? m_fewMarksLine : m_noLineLine, k_leave);
}

// The items

void Game_RedstartScreen::showProductAndPrices()
{
    const PricePair& pair = m_pairs[m_productIndex];
    for (std::size_t side = 0; side < 2; ++side)
        m_tagPrices[tagOf(side)]->setText(formatAmount(pair.prices[side]));
    setMood(k_moodClap);
    m_itemWidgets[m_productIndex]->showProduct();
    presentProduct(m_itemWidgets[m_productIndex], [this] {
        setMood(k_moodIdle);
        say(m_productLine, k_choosePrice);
    });
}

/// Only the tags of the item in play can be picked.
void Game_RedstartScreen::offerTags()
{
    clearPopups();
    // The bubble hangs below the tags, over the plate that shows the real price once one is picked, and towards the
    // board, away from the screen's edge.
    const FWidget& under = *m_tagHintAnchors[m_productIndex];
    addHint(m_tagHint, m_productIndex == 0 ? PopupSide::k_rightHanging : PopupSide::k_leftHanging,
            MessagePopup::Anchor(under.screenRect().topLeft() + FPoint{0, MessagePopup::k_tipInset}));
    setMood(k_moodThink);
    m_waiting = Waiting::k_price;
    for (std::size_t side = 0; side < 2; ++side)
        m_tagGlows[tagOf(side)]->setBlinking(true);
}

void Game_RedstartScreen::choosePrice(std::size_t tag)
{
    if (m_waiting != Waiting::k_price || tag / 2 != m_productIndex)
        return;
    m_waiting = Waiting::k_nothing;
    clearPopups();
    for (const FHandle<BlinkingButton>& glow : m_tagGlows)
        glow->setBlinking(false);
    m_choice = tag % 2;
    m_answerCorrect = m_choice == m_pairs[m_productIndex].realSide;
    m_chosenRings[tag]->setVisible(true);
    gameLog.write("item {}: picked {}, {}", m_productIndex, m_pairs[m_productIndex].prices[m_choice],
                  m_answerCorrect ? "right" : "wrong");
    goTo(k_choiceMade);
}

/// The shutter slides off the plate of the true price, and the chosen tag is stamped right or wrong.
void Game_RedstartScreen::revealStep()
{
    m_truePrices[m_productIndex]->setText(formatAmount(m_pairs[m_productIndex].realPrice()));
    const FHandle<FImage>& shutter = m_plateShutters[m_productIndex];
    playSound(m_shutterSound);
    slide(shutter, shutter->getPosition() + FPoint{0, shutter->getHeight()}, k_plateSlide);
    fade(shutter, 0, k_plateSlide, [this] { wait(k_beforeStampMs, &Game_RedstartScreen::stampChoice); });
}

void Game_RedstartScreen::stampChoice()
{
    const FHandle<FImage>& stamp = m_stamps[tagOf(m_choice)];
    stamp->setImage(m_answerCorrect ? m_rightStamp : m_wrongStamp);
    stamp->setVisible(true);
    playSound(m_stampSound);
    wait(k_afterStampMs, k_answer);
}

void Game_RedstartScreen::answer()
{
    const bool last = m_productIndex + 1 == k_redstartItems;
    Step next = k_toBoard;
    if (m_answerCorrect) {
        setMood(k_moodWinSmall);
        playWinTicks();
        getApplication().crowd().raiseCrowd(k_cheer);
        paySmallItem(*m_items[m_productIndex]);
    } else {
        playLoseSound();
        setMood(k_moodLoseSmall);
        if (!last)
            next = k_toItem;
        else
            next = m_board.marksPlaced() >= 2 ? k_final : k_judge;
    }
    if (last)
        m_bothProductsDone = true;
    else
        ++m_productIndex;
    say(m_answerCorrect ? m_correctLine : m_wrongLine, std::move(next));
}
