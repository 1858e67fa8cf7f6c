#include "game/pricing/egret/EgretPutting.h"

#include "game/pricing/egret/Game_EgretScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/ContestantPanel.h"

#include <algorithm>
#include <cmath>

namespace {

// The club's frames run from the backswing through the impact to the follow-through.
constexpr int k_backswingFrame = 0;
constexpr int k_impactFrame = 12;
constexpr int k_snapBackMs = 13;
constexpr int k_msPerFrame = 25;
// The aim marker round the ball shrinks with the green's scale.
constexpr std::array k_aimMarkerPercent{100, 71, 54, 41};
constexpr int k_levelCells = 7;

FSize sizeOf(const FHandle<FPixmap>& picture)
{
    return picture->getSize();
}

} // namespace

EgretPutting::EgretPutting(Game_EgretScreen& game) : m_game(game) {}

EgretPutting::~EgretPutting() = default;

FPoint EgretPutting::pressPoint() const
{
    return m_game.m_greenLayer->mapToScreen(m_green ? m_green->hole() : FPoint{});
}

// Setting up

void EgretPutting::start(int level)
{
    m_game.clearPopups();
    const auto& strip = m_game.m_levelStrip;
    strip->setX(-static_cast<int>(static_cast<float>(level * strip->getWidth()) / k_levelCells));

    layGreen(level);
    placeBallOnTee();

    m_clubAnimation = m_game.makeEffect<FFrameAnimation>();
    m_game.m_clubFrames->ensureLoaded();
    m_clubAnimation->attachTo(*m_game.m_club, m_game.m_clubFrames);
    m_clubAnimation->gotoFrame(k_impactFrame);
    const FPoint tee = m_green->tee();
    const FSize club = m_game.m_club->getSize();
    const int clubBottom = tee.y + m_ballSize / 2 + m_game.m_clubDrop->getHeight();
    m_game.m_club->setRect(FRect::at({tee.x - club.width / 2, clubBottom - club.height}, club));
    m_game.m_club->setVisible(false);

    m_game.m_puttingLayer->setVisible(true);
    m_game.m_puttingLayer->bringToFront();
    setupAim(level);
    m_game.setMood(k_moodThink);
    m_game.say(m_game.m_puttLine, [this] { startAiming(); });
}

EgretGreen::Pictures EgretPutting::greenPictures(const Game_EgretScreenBinding& bank)
{
    const auto& right = bank.m_greenEdgesRight;
    const auto& left = bank.m_greenEdgesLeft;
    return {
        .farRight = sizeOf(bank.m_greenFarEnds[0]),
        .farLeft = sizeOf(bank.m_greenFarEnds[1]),
        .sideRight = sizeOf(bank.m_greenSides[0]),
        .sideLeft = sizeOf(bank.m_greenSides[1]),
        .fill = sizeOf(bank.m_greenFill),
        .edgesRight = {sizeOf(right[0]), sizeOf(right[1]), sizeOf(right[2]), sizeOf(right[3])},
        .edgesLeft = {sizeOf(left[0]), sizeOf(left[1]), sizeOf(left[2]), sizeOf(left[3])},
        .edgeFill = sizeOf(bank.m_greenEdgeFill),
        .frontEdge = sizeOf(bank.m_greenFrontEdge),
    };
}

void EgretPutting::layGreen(int level)
{
    const auto& edgesRight = m_game.m_greenEdgesRight;
    const auto& edgesLeft = m_game.m_greenEdgesLeft;
    m_green.emplace(level, m_game.m_greenLayer->getWidth(), greenPictures(m_game));

    for (const EgretGreen::Placed& placed : m_green->pieces()) {
        const auto scale = static_cast<std::size_t>(placed.scale);
        const FHandle<FPixmap>& picture = [&]() -> const FHandle<FPixmap>& {
            switch (placed.piece) {
            case EgretGreen::Piece::k_farRight: return m_game.m_greenFarEnds[0];
            case EgretGreen::Piece::k_farLeft: return m_game.m_greenFarEnds[1];
            case EgretGreen::Piece::k_sideRight: return m_game.m_greenSides[0];
            case EgretGreen::Piece::k_sideLeft: return m_game.m_greenSides[1];
            case EgretGreen::Piece::k_fill: return m_game.m_greenFill;
            case EgretGreen::Piece::k_edgeRight: return edgesRight[scale];
            case EgretGreen::Piece::k_edgeLeft: return edgesLeft[scale];
            case EgretGreen::Piece::k_edgeFill: return m_game.m_greenEdgeFill;
            case EgretGreen::Piece::k_frontEdge: return m_game.m_greenFrontEdge;
            }
            return m_game.m_greenFill;
        }();
        const auto piece = m_game.m_greenLayer->makeChild<FImage>(picture);
        piece->setRect(placed.rect);
        piece->setIgnoreInput(true);
        m_greenPieces.push_back(piece);
    }

    // The cup's front lip, over a ball that sinks, stands on the hole's row under the hole.
    const FSize lip = sizeOf(m_game.m_cupFrontPicture);
    const FSize cupFront{static_cast<int>(static_cast<float>(lip.width) * m_green->zoom()),
                         static_cast<int>(static_cast<float>(lip.height) * m_green->zoom())};
    m_cupFrontRect =
        FRect::at({m_green->hole().x - cupFront.width / 2, m_green->holeRow() - cupFront.height}, cupFront);
    m_game.m_cupFront->setRect(m_cupFrontRect);
    m_game.m_cupFront->setVisible(true);
    // Over the green, in the order of the bank: lip, aim, ball, club.
    m_game.m_greenLight->bringToFront();
    m_game.m_cupFront->bringToFront();
    m_game.m_aimMarker->bringToFront();
    m_game.m_aimArrow->bringToFront();
    m_game.m_ball->bringToFront();
    m_game.m_club->bringToFront();
}

void EgretPutting::placeBallOnTee()
{
    const FPoint tee = m_green->tee();
    m_ballSize = sizeOf(m_game.m_ball->getImage()).width;
    const PerspectiveMap& map = m_green->map();
    const FPointF teeOnGround = map.screenToGround(toFloat(tee));
    m_teeWidth = map.widthAt({0, teeOnGround.y});
    m_game.m_ball->setRect(FRect::around(tee, {m_ballSize, m_ballSize}));
    m_game.m_ball->setVisible(true);
    m_game.m_ball->bringToFront();
    m_game.m_teeMarker->setCenter(tee);
    m_game.m_cupFront->placeBehind(m_game.m_ball);

    m_game.clearPopups();
    // Beside the ball, hanging under the arrow's swing, from the tee itself: the marker, read back in the same job, may
    // not have caught up with its move yet.
    m_game.addHint(m_game.m_puttHint, PopupSide::k_rightHanging,
                   MessagePopup::Anchor(m_game.m_teeMarker->mapToScreen(tee), m_game.m_teeMarker->getWidth()));
}

void EgretPutting::setupAim(int level)
{
    const FPoint tee = m_green->tee();
    const PerspectiveMap& map = m_green->map();
    m_putt.emplace(level, map.screenToGround(toFloat(tee)), m_green->backLine(),
                   EgretPutt::Aim{m_green->screenAngle(tee), m_green->groundAngle(tee)});

    const int percent = k_aimMarkerPercent.at(static_cast<std::size_t>(std::clamp(level, 1, 4) - 1));
    const FSize ring = sizeOf(m_game.m_aimMarker->getImage());
    m_game.m_aimMarker->setRect(FRect::around(tee, {ring.width * percent / 100, ring.height * percent / 100}));

    // It turns about its middle, which is the ball's.
    const FHandle<FImage>& arrow = m_game.m_aimArrow;
    arrow->setRect(FRect::around(tee, arrow->getSize()));
    arrow->setRotation(m_putt->rotation());

    m_ballHint = m_game.m_greenLayer->makeChild<BlinkingButton>(m_game.m_ballGlow, m_game.m_hoverSound);
    // The ball has only just been put on the tee: centred on the tee, not on where the ball may still be read to lie.
    m_ballHint->image().setCenter(tee);
    m_ballHint->placeBehind(m_game.m_ball);
}

void EgretPutting::startAiming()
{
    m_game.setMood(k_moodThink);
    m_game.m_ball->setVisible(true);
    if (m_putt->putt() == 1) {
        m_ballHint->setBlinking(true);
        m_ballHint->startBlinking();
    }
    m_game.m_aimMarker->setVisible(true);
    m_game.m_aimArrow->setVisible(true);
    m_state = State::k_aiming;
}

// The swing, the stroke and the roll

void EgretPutting::update(int elapsedMs)
{
    const bool paused = getApplication().isPaused();
    if (m_state == State::k_aiming) {
        m_putt->swing(elapsedMs, paused);
        m_game.m_aimArrow->setRotation(m_putt->rotation());
    } else if (m_state == State::k_rolling) {
        rollBall(elapsedMs);
    }
}

void EgretPutting::press(const FPointerEvent& event)
{
    if (m_state != State::k_aiming || getApplication().isPaused())
        return;
    if (m_game.m_dialogueBox->hitTest(event.position) || m_game.m_contestantPanel->coversPoint(event.position))
        return;

    m_game.clearPopups();
    m_game.playSound(m_game.m_ballStruck);
    m_state = State::k_stroke;
    m_ballHint->setBlinking(false);
    m_game.m_aimMarker->setVisible(false);
    m_putt->strike(m_putt->rotation());

    // The club goes back at once, comes through to the ball, and follows through as the ball rolls away.
    m_game.m_club->setVisible(true);
    m_game.m_club->bringToFront();
    m_clubAnimation->setCompletionListener(m_game.then([this] { onStrokeStage(0); }));
    m_clubAnimation->play({.first = k_impactFrame, .last = k_backswingFrame, .ms = k_snapBackMs});
}

void EgretPutting::onStrokeStage(int stage)
{
    const int frames = m_game.m_clubFrames->getFrameCount();
    switch (stage) {
    case 0: {
        const int from = m_clubAnimation->getFrame();
        const int count = std::abs(k_impactFrame - from) + 1;
        m_clubAnimation->setCompletionListener(m_game.then([this] { onStrokeStage(1); }));
        m_clubAnimation->play({.first = from, .last = k_impactFrame, .ms = k_msPerFrame * count});
        return;
    }
    case 1: {
        const int last = std::max(frames - 1, k_impactFrame);
        const int count = last - k_impactFrame + 1;
        m_state = State::k_rolling;
        m_clubAnimation->setCompletionListener(m_game.then([this] { onStrokeStage(2); }));
        m_clubAnimation->play({.first = k_impactFrame, .last = last, .ms = k_msPerFrame * count});
        return;
    }
    default:
        m_clubAnimation->clearCompletionListeners();
        m_game.m_club->setVisible(false);
        m_clubAnimation->gotoFrame(k_impactFrame);
    }
}

void EgretPutting::rollBall(int elapsedMs)
{
    if (!m_putt->roll(elapsedMs, getApplication().isPaused()))
        return;
    showBall();
    if (m_putt->ball().takeWallHit())
        m_game.playSound(m_game.m_landingSound);
    judge();
}

void EgretPutting::showBall()
{
    // Smaller as it goes away, and sunk behind the cup's lip as it drops in.
    const EgretBall& ball = m_putt->ball();
    const PerspectiveMap& map = m_green->map();
    const float width = map.widthAt({0, ball.position().y});
    const int size = std::max(1, static_cast<int>(static_cast<float>(m_ballSize) * (width / m_teeWidth)));
    FRect rect = FRect::around(map.groundToScreen(ball.position()), {size, size});
    if (ball.isHoled())
        rect = FRect::around({m_green->hole().x, rect.center().y}, rect.size());
    if (ball.depth() > 0) {
        rect = rect.movedBy({0, static_cast<int>(static_cast<float>(size) * std::min(ball.depth(), 100.0f) / 100)});
        if (rect.bottom > m_cupFrontRect.bottom)
            rect = rect.movedBy({0, m_cupFrontRect.bottom - rect.bottom});
        m_game.m_ball->placeBehind(m_game.m_cupFront);
    } else {
        m_game.m_cupFront->placeBehind(m_game.m_ball);
    }
    m_game.m_ball->setRect(rect);
}

void EgretPutting::judge()
{
    const EgretPutt::Outcome outcome = m_putt->outcome();
    if (outcome != EgretPutt::Outcome::k_rolling)
        m_game.m_aimArrow->setVisible(false);
    if (outcome == EgretPutt::Outcome::k_holed) {
        m_state = State::k_idle;
        m_game.m_ball->setVisible(false);
        m_holedAt = m_putt->putt();
        m_game.playSound(m_game.m_ballHoled);
        m_game.setMood(k_moodWinBig);
        m_game.say(m_holedAt == 1 ? m_game.m_holedFirstLine : m_game.m_holedSecondLine,
                   [this] { m_game.fileResult(); });
    } else if (outcome == EgretPutt::Outcome::k_stopped) {
        m_state = State::k_idle;
        m_putt->missed();
        if (m_putt->puttsLeft() > 0) {
            m_game.setMood(k_moodLoseSmall);
            m_game.say(m_game.m_firstMissLine, [this] { startSecondPutt(); });
        } else {
            m_game.setMood(k_moodLoseBig);
            m_game.say(m_game.m_secondMissLine, [this] { m_game.fileResult(); });
        }
    }
}

void EgretPutting::startSecondPutt()
{
    m_game.say(m_game.m_secondPuttLine, Game_EgretScreen::nothing);
    m_putt->placeBallOnTee();
    placeBallOnTee();
    m_game.m_aimArrow->bringToFront();
    m_game.m_ball->bringToFront();
    startAiming();
}
