#include "game/pricing/whimbrel/Game_WhimbrelScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"
#include "game/widgets/BlinkingButton.h"

#include <algorithm>

namespace {

enum View { k_boardView, k_bagView };

constexpr FTiming k_intoBag{500};
constexpr int k_betweenTilesMs = 100;
constexpr FTiming k_outOfBag{1500};
constexpr FTiming k_toSquare{1000};
constexpr FTiming k_intoSquare{500};
constexpr int k_afterStrikeMs = 1000;
constexpr int k_afterLastStrikeMs = 1500;
constexpr FFrameRange k_bagWaiting{.first = 0, .ms = 250, .loop = true};
constexpr int k_bagAtRest = 0;
constexpr int k_bagGulping = 3;
constexpr Crowd::Raise k_rightCheer{.durationMs = 4000, .level = 32};
/// How far under its square a placed tile stops before it slides in.
constexpr int k_underSquare = 96;

} // namespace

Game_WhimbrelScreen::Game_WhimbrelScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    m_bagAnimation->attachTo(*m_bagImage, m_bagFrames);
    setupTiles();
    makeSquares();
    makeDrawPrompt();
}

WhimbrelBag Game_WhimbrelScreen::pickProduct()
{
    fetchPrize(k_scriptWhimbrel,
               {.lowest = 10000, .highest = 99999, .category = k_categoryCar, .gameType = k_screenWhimbrel});
    gameLog.write("Whimbrel price: {}", m_prizeProduct->roundedPrice());
    return WhimbrelBag(m_prizeProduct->roundedPrice(), service<FRandom>());
}

/// The digit tiles carry the four digits still to find, in the bag's shuffled order.
void Game_WhimbrelScreen::setupTiles()
{
    for (std::size_t index = 0; index < k_whimbrelTiles - 1; ++index)
        m_tileDigits[index]->setText(std::to_wstring(m_bag.tileValue(index)));
}

void Game_WhimbrelScreen::makeSquares()
{
    for (std::size_t square = 0; square < k_whimbrelSquares; ++square) {
        const FHandle<BlinkingButton>& glow = m_squareBlinkers[square] =
            m_set->makeChild<BlinkingButton>(m_squareGlow, m_hoverSound);
        glow->joinGroup(*m_squares[square]);
        glow->setHitRect(m_squares[square]->getRect());
        glow->button().setClickListener(then([this, square] { onSquareClicked(square); }));
        glow->setBlinking(false);
    }
    BlinkingButton::formGroup(m_squareBlinkers);
}

void Game_WhimbrelScreen::makeDrawPrompt()
{
    m_drawPrompt = m_set->makeChild<BlinkingButton>(m_bagGlow, m_hoverSound);
    m_drawPrompt->joinGroup(*m_bagImage);
    m_drawPrompt->setHitRect(m_bagImage->getRect());
    m_drawPrompt->button().setClickListener(then(&Game_WhimbrelScreen::onBagReleased));
    m_drawPrompt->setBlinking(false);
}

FHandle<FWidget> Game_WhimbrelScreen::tile(std::size_t tile) const
{
    return WhimbrelBag::isStrike(tile) ? FHandle<FWidget>(m_strikeTile) : FHandle<FWidget>(m_tiles.at(tile));
}

void Game_WhimbrelScreen::showDigit(std::size_t square)
{
    m_squareDigits[square]->setText(std::to_wstring(m_bag.digit(square)));
    m_squareFaces[square]->setVisible(true);
}

/// The game is lost, but the contestant still learns the price: the digits not found fill their squares in coral.
void Game_WhimbrelScreen::showMissedDigits()
{
    for (std::size_t square = 0; square < k_whimbrelSquares; ++square) {
        if (!m_bag.isOpen(square))
            continue;
        m_squareDigits[square]->setColor(k_missedPriceColor);
        showDigit(square);
    }
}

void Game_WhimbrelScreen::startGame()
{
    setPlayerPlaceholder(*activePlayer());
    setMood(k_moodIdle);
    say(m_welcomeLine, k_rules);
}

void Game_WhimbrelScreen::runPhase(WhimbrelStep step)
{
    switch (step) {
    case k_rules: return say(m_rulesLine, k_firstDigit);
    case k_firstDigit: showDigit(0); return prepareDraw();
    case k_toBag: return moveToView(k_bagView, k_fillBag);
    case k_fillBag:
        if (!std::exchange(m_bagLineSaid, true))
            remark(m_bagLine);
        return fillBag();
    case k_toBoard: m_phase = k_WHPhaseShowTile; return moveToView(k_boardView, k_tileShown);
    case k_tileShown: return onTileShown();
    case k_settleTile:
        m_phase = k_WHPhaseClearDigit;
        playSound(m_placedSound);
        return slide(tile(m_currentTile), inSquare(m_square), k_intoSquare, k_tilePlaced);
    case k_tilePlaced:
        tile(m_currentTile)->setVisible(false);
        showDigit(m_square);
        return prepareDraw();
    case k_finish: return finishWhimbrel();
    }
}

/// Won, the result is filed as the board comes into view, and the game ends once the host has said so.
void Game_WhimbrelScreen::finishWhimbrel()
{
    if (m_bag.isLost()) {
        m_resultData = {0};
        return lose();
    }
    m_resultData = {m_bag.strikes() == 0 ? 1 : 0};
    filePrizeWon(m_bag.strikes() == 0 ? Grade::k_win : Grade::k_neutral);
    say(m_wonLine, &Game_WhimbrelScreen::queueFinishGame);
}

/// The tile that is out of the bag waits on the tray, in view, while the camera goes to the bag. Tiles waiting
/// together lie stacked in the order they go into the bag, the first on top: the strike tile, which goes in last,
/// lies at the bottom, so that a contestant who has yet to draw does not see a strike on the tray.
void Game_WhimbrelScreen::prepareDraw()
{
    m_wrongMark->setVisible(false);
    const std::vector<std::size_t> inPlay = m_bag.tilesInPlay();
    for (auto index = inPlay.rbegin(); index != inPlay.rend(); ++index) {
        tile(*index)->setVisible(!m_inBag[*index]);
        tile(*index)->bringToFront();
    }
    goTo(k_toBag);
}

/// The tiles fly into the bag one at a time, and the bag gulps each.
void Game_WhimbrelScreen::fillBag()
{
    m_phase = k_WHPhaseFillBag;
    m_bagAnimation->gotoFrame(k_bagAtRest);
    for (const std::size_t index : m_bag.tilesInPlay()) {
        if (m_inBag[index])
            continue;
        m_inBag[index] = true;
        playSound(m_fillSound);
        tile(index)->bringToFront();
        return slide(tile(index), m_bagMouth->getPosition(), k_intoBag, [this, index] { onTileInBag(index); });
    }
    offerDraw();
}

void Game_WhimbrelScreen::onTileInBag(std::size_t index)
{
    tile(index)->setVisible(false);
    m_bagAnimation->gotoFrame(k_bagGulping);
    wait(k_betweenTilesMs, &Game_WhimbrelScreen::fillBag);
}

void Game_WhimbrelScreen::offerDraw()
{
    setMood(k_moodIdle);
    if (m_bag.openSquares() == 1)
        say(m_lastSquareLine, &Game_WhimbrelScreen::stopBagAnimation);
    else
        say(service<FRandom>().pick(m_drawLines), &Game_WhimbrelScreen::stopBagAnimation);
    m_phase = k_WHPhaseAwaitDraw;
    m_drawPrompt->setBlinking(true);
    m_drawPrompt->startBlinking();
    // Right of the bag stands the prize: the bubble rises left of it, over the tray, which is empty while a tile is
    // to be drawn, and under the contestant's head.
    addHint(m_drawHint, PopupSide::k_leftRising, *m_drawHintAnchor);
    m_bagAnimation->play(k_bagWaiting);
}

void Game_WhimbrelScreen::stopBagAnimation()
{
    m_bagAnimation->gotoFrame(k_bagAtRest);
}

void Game_WhimbrelScreen::onBagReleased()
{
    if (m_phase != k_WHPhaseAwaitDraw)
        return;
    m_phase = k_WHPhaseDrawing;
    m_drawPrompt->setBlinking(false);
    clearPopups();
    playSound(m_bagClickSound);
    drawTile();
}

/// The tile comes out of the bag's mouth onto the tray.
void Game_WhimbrelScreen::drawTile()
{
    m_bagAnimation->gotoFrame(k_bagAtRest);
    m_currentTile = m_bag.draw(service<FRandom>());
    m_inBag[m_currentTile] = false;
    gameLog.write("Whimbrel drew tile {}", m_currentTile);
    const FHandle<FWidget> drawn = tile(m_currentTile);
    drawn->setPosition(m_bagMouth->getPosition());
    drawn->setVisible(true);
    drawn->bringToFront();
    if (m_bag.fillsByItself())
        return fillLastSquare();
    slide(drawn, m_drawSpot->getPosition(), k_outOfBag, k_toBoard);
    if (WhimbrelBag::isStrike(m_currentTile))
        return drawStrike();
    remark(m_digitLines.at(static_cast<std::size_t>(m_bag.tileValue(m_currentTile))));
}

void Game_WhimbrelScreen::drawStrike()
{
    playSound(m_strikeDrawnSound);
    playSound(m_strikeSound);
    closeSquares();
    const bool last = m_bag.isLost();
    setMood(last ? k_moodLoseBig : k_moodLoseSmall);
    if (last)
        playApplause();
    remark(m_strikeLines.at(static_cast<std::size_t>(m_bag.strikes() - 1)));
}

/// The last digit flies straight into the last square while the camera goes back to the board.
void Game_WhimbrelScreen::fillLastSquare()
{
    m_square = m_bag.placeLast();
    slide(tile(m_currentTile), inSquare(m_square), k_outOfBag, [this] {
        tile(m_currentTile)->setVisible(false);
        showDigit(m_square);
    });
    moveToView(k_boardView, k_finish);
}

void Game_WhimbrelScreen::onTileShown()
{
    if (!WhimbrelBag::isStrike(m_currentTile))
        return offerSquares();
    m_strikeMarks.at(static_cast<std::size_t>(m_bag.strikes() - 1))->setVisible(true);
    if (m_bag.isLost()) {
        showMissedDigits();
        return scheduleEnd();
    }
    wait(k_afterStrikeMs, &Game_WhimbrelScreen::prepareDraw);
}

void Game_WhimbrelScreen::scheduleEnd()
{
    m_phase = k_WHPhaseEnd;
    wait(k_afterLastStrikeMs, k_finish);
}

/// The open squares blink; the bubble points at the first of them that is not the last.
void Game_WhimbrelScreen::offerSquares()
{
    setMood(k_moodThink);
    gameLog.write("Squares enabled");
    std::size_t pointed = k_whimbrelSquares - 1;
    for (std::size_t square = 1; square < k_whimbrelSquares - 1; ++square) {
        if (m_bag.isOpen(square)) {
            pointed = square;
            break;
        }
    }
    // Right of the square stand the others still open, left of it the digits found, under the board the drawn tile
    // and the prize, and left of the board the contestant: the bubble hangs under the squares before it, its tail
    // under the square's last quarter, which keeps it right of the contestant's head, or at the corner of the prize's
    // card where that comes first.
    const FRect spot = m_squares[pointed]->screenRect();
    addHint(m_squareHint, PopupSide::k_leftHanging,
            MessagePopup::Anchor({std::min(spot.right - spot.width() / 4, m_prize->screenRect().left),
                                  spot.bottom + MessagePopup::k_tipInset}));
    logSquares();
    m_phase = k_WHPhaseChooseSquare;
    remark(service<FRandom>().pick(m_whereLines));
}

/// Each open square is logged, and blinks.
void Game_WhimbrelScreen::logSquares()
{
    for (std::size_t square = 1; square < k_whimbrelSquares; ++square)
        gameLog.write("{}:{}", square, m_bag.isOpen(square) ? 1 : 0);
    for (std::size_t square = 0; square < k_whimbrelSquares; ++square) {
        m_squareBlinkers[square]->setBlinking(m_bag.isOpen(square));
        m_squareBlinkers[square]->startBlinking();
    }
}

/// No square blinks; the state says that none can be chosen.
void Game_WhimbrelScreen::closeSquares()
{
    for (const FHandle<BlinkingButton>& glow : m_squareBlinkers)
        glow->setBlinking(false);
}

void Game_WhimbrelScreen::onSquareClicked(std::size_t square)
{
    gameLog.write("processAnswer");
    if (m_phase != k_WHPhaseChooseSquare || !m_bag.isOpen(square))
        return;
    m_phase = k_WHPhaseIdle;
    clearPopups();
    closeSquares();
    if (!m_bag.place(square)) {
        playLoseSound();
        setMood(k_moodLoseSmall);
        m_wrongMark->setVisible(true);
        m_wrongMark->bringToFront();
        return say(service<FRandom>().pick(m_wrongLines), &Game_WhimbrelScreen::prepareDraw);
    }
    m_phase = k_WHPhasePlaceDigit;
    m_square = square;
    ++m_correctCount;
    playWinSound();
    getApplication().crowd().raiseCrowd(k_rightCheer);
    setMood(m_correctCount == 1 ? k_moodClap : m_correctCount == 2 ? k_moodWinSmall : k_moodWinMedium);
    say(service<FRandom>().pick(m_rightLines), &Game_WhimbrelScreen::placeTile);
}

void Game_WhimbrelScreen::placeTile()
{
    m_phase = k_WHPhaseSlideDigit;
    slide(tile(m_currentTile), inSquare(m_square) + FPoint{0, k_underSquare}, k_toSquare, k_settleTile);
}

/// Where a tile stands in the middle of a square.
FPoint Game_WhimbrelScreen::inSquare(std::size_t square) const
{
    const FWidget& mark = *m_squares.at(square);
    return mark.getPosition() +
           FPoint{(mark.getWidth() - m_tiles[0]->getWidth()) / 2, (mark.getHeight() - m_tiles[0]->getHeight()) / 2};
}
