#include "game/pricing/puffin/Game_PuffinScreen.h"

#include "framework/media/FAssetProxy.h"

namespace {

constexpr int k_wideView = 0;
constexpr int k_closeView = 1;
constexpr FTiming k_halfTurn{250};
constexpr FTiming k_coverSlide{1000, EasingCurve::k_easeOut};
/// The digits are white, for a tint to colour them.
constexpr FColor k_flippedColor = FColor::rgba(36, 40, 216);

FHandle<FAssetProxy> showDigit(FImage& image, const FHandle<FVideoAsset>& strip, int digit)
{
    const auto frames = makeHandle<FAssetProxy>(strip);
    frames->start(digit);
    image.setImage(frames);
    return frames;
}

} // namespace

Game_PuffinScreen::Game_PuffinScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    for (std::size_t place = 0; place < m_shownFrames.size(); ++place) {
        m_shownFrames[place] = showDigit(*m_shownDigits[place], m_digitStrip, m_board.shownDigits()[place]);
        showDigit(*m_trueDigits[place], m_digitStrip, m_board.trueDigits()[place]);
        m_trueDigits[place]->setColor(m_board.startedSwapped(place / 2) ? k_flippedColor : k_white);
    }
    for (std::size_t pair = 0; pair < m_flipHighlights.size(); ++pair) {
        m_trueCards[pair]->setImage(m_cardFaces[m_board.startedSwapped(pair)]);
        m_flipHighlights[pair] = m_set->makeChild<BlinkingButton>(m_cardGlow, m_hoverSound);
        m_flipHighlights[pair]->joinGroup(*m_cards[pair]);
        m_flipHighlights[pair]->setHitRect(m_pairSpots[pair]->getRect());
        m_flipHighlights[pair]->button().setClickListener(then([this, pair] { flipPair(pair); }));
    }
    BlinkingButton::formGroup(m_flipHighlights);
    for (FHandle<FRectEffect>& tween : m_flipTweens)
        tween = makeEffect<FRectEffect>();
}

PuffinBoard Game_PuffinScreen::dealBoard()
{
    fetchPrize(k_scriptPuffin, {.lowest = 2300, .highest = 9898, .gameType = k_screenPuffin});
    return PuffinBoard::deal(m_prizeProduct->roundedPrice(), service<FRandom>());
}

void Game_PuffinScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_welcomeLine, k_rules);
}

void Game_PuffinScreen::runPhase(PuffinPhase phase)
{
    switch (phase) {
    case k_rules: return say(m_rulesLine, k_invitation, {.closeDelayMs = 2000});
    case k_invitation: setView(k_closeView); return say(m_invitationLine, k_flipping);
    case k_flipping: return startFlipping();
    case k_uncover:
        playSound(m_flipSound);
        return slide(m_cover, m_cover->getPosition() + FPoint{0, m_cover->getHeight() * 95 / 100}, k_coverSlide,
                     k_price);
    case k_price: return announcePrice();
    case k_end:
        setView(k_wideView);
        remark(m_board.isRight() ? m_wonLine : m_lostLine);
        return m_board.isRight() ? winPrize() : lose();
    }
}

void Game_PuffinScreen::startFlipping()
{
    addHint(m_leftHint, PopupSide::k_leftRising, *m_pairSpots[0]);
    addHint(m_rightHint, PopupSide::k_rightRising, *m_rightHintSpot);
    addHint(m_confirmHint, PopupSide::k_rightHanging, *m_confirm);
    setMood(k_moodThink);
    m_confirm->setVisible(true);
    offerFlips(true);
}

void Game_PuffinScreen::offerFlips(bool offered)
{
    m_flipsOffered = offered;
    m_confirm->setEnabled(offered && m_board.canConfirm());
    for (const FHandle<BlinkingButton>& highlight : m_flipHighlights)
        highlight->setBlinking(offered);
}

void Game_PuffinScreen::flipPair(std::size_t pair)
{
    if (!m_flipsOffered)
        return;
    offerFlips(false);
    playSound(m_flipSound);
    remark(m_flipTexts[pair]);
    turnPair(pair, true, [this, pair] {
        m_board.flip(pair);
        showPair(pair);
        turnPair(pair, false, [this] {
            playSound(m_landingSound);
            offerFlips(true);
        });
    });
}

/// A card turns about its upright axis: it narrows to its middle, and widens again.
void Game_PuffinScreen::turnPair(std::size_t pair, bool edgeOn, Step next)
{
    const std::array parts{m_cards[pair], m_shownDigits[2 * pair], m_shownDigits[2 * pair + 1]};
    const int axis = m_pairSpots[pair]->getCenter().x;
    m_flipTweens.back()->setCompletionListener(then(std::move(next)));
    for (std::size_t part = 0; part < parts.size(); ++part) {
        FRect& home = m_flipHomes[part];
        if (edgeOn)
            home = parts[part]->getRect();
        m_flipTweens[part]->setTarget(parts[part]);
        m_flipTweens[part]->animateRect(edgeOn ? FRect{axis - 1, home.top, axis + 1, home.bottom} : home, k_halfTurn);
    }
}

void Game_PuffinScreen::showPair(std::size_t pair)
{
    const bool flipped = m_board.isFlipped(pair);
    m_cards[pair]->setImage(m_cardFaces[flipped]);
    slide(m_levers[pair], m_leverEnds[2 * pair + flipped]->getPosition(), k_halfTurn);
    for (const std::size_t place : {2 * pair, 2 * pair + 1}) {
        m_shownFrames[place]->startOnOwnerThread(m_board.shownDigits()[place]);
        m_shownDigits[place]->setColor(flipped ? k_flippedColor : k_white);
    }
}

void Game_PuffinScreen::onConfirm(FButton&)
{
    offerFlips(false);
    setMood(k_moodAnticipation);
    clearPopups();
    playWinSound();
    m_confirm->setVisible(false);
    setAmount(L"{bid}", m_board.shownPrice());
    say(m_confirmLine, k_uncover);
}

void Game_PuffinScreen::announcePrice()
{
    setAmount(L"{price}", m_board.price());
    say(m_priceText, k_end, {.closeDelayMs = 500});
    m_board.isRight() ? celebrate() : commiserate();
}
