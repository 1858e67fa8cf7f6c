#include "game/pricing/starling/Game_StarlingScreen.h"

#include "framework/core/FRandom.h"

namespace {

constexpr int k_closeView = 1;
constexpr FTiming k_discardTiming{500};
constexpr FTiming k_shutterSlide{2000};
constexpr FTiming k_shutterFade{500};

} // namespace

Game_StarlingScreen::Game_StarlingScreen()
{
    FRandom& random = service<FRandom>();
    fetchPrize(k_scriptPrize4, {.lowest = 2000, .highest = 9999, .gameType = k_screenStarling});
    m_deal = dealPricePair(m_prizeProduct->price, random);

    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    m_truePrice->setText(formatAmount(m_deal.prices[m_deal.realSide]));
    for (std::size_t side = 0; side < m_cards.size(); ++side) {
        m_cards[side]->setImage(random.pick(m_cardFaces));
        m_prices[side]->setText(formatAmount(m_deal.prices[side]));
        m_highlights[side] = m_set->makeChild<BlinkingButton>(m_cardGlow, m_hoverSound);
        m_highlights[side]->joinGroup(*m_cards[side]);
        m_highlights[side]->setHitRect(m_cardSpots[side]->getRect());
        m_highlights[side]->button().setClickListener(then([this, side] { chooseSide(side); }));
    }
    BlinkingButton::formGroup(m_highlights);
}

void Game_StarlingScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_welcomeLine, k_rules);
}

void Game_StarlingScreen::runPhase(StarlingPhase phase)
{
    switch (phase) {
    case k_rules: return say(m_rulesLine, k_invitation);
    case k_invitation: return say(m_choiceLine, k_choice);
    case k_choice: return offerCards();
    case k_suspense: setMood(k_moodAnticipation); return say(m_suspenseLine, k_reveal);
    case k_reveal: return revealPrice();
    case k_verdict: return say(m_won ? m_wonLine : m_lostLine, k_end);
    case k_end: return m_won ? winPrize() : lose();
    }
}

void Game_StarlingScreen::offerCards()
{
    setMood(k_moodThinkHard);
    moveToView(k_closeView, [this] {
        // The bubble rises from the card's upper edge, so that it stays over the contestant's body and clear of
        // the name tag below.
        const FRect card = m_cardSpots[0]->screenRect();
        if (m_choosing)
            addHint(m_pickHint, PopupSide::k_leftRising,
                    MessagePopup::Anchor({card.center().x, card.top}, static_cast<int>(card.width())));
    });
    m_choosing = true;
    for (const FHandle<BlinkingButton>& highlight : m_highlights)
        highlight->setBlinking(true);
}

void Game_StarlingScreen::chooseSide(std::size_t side)
{
    if (!std::exchange(m_choosing, false))
        return;
    m_won = side == m_deal.realSide;
    clearPopups();
    for (const FHandle<BlinkingButton>& highlight : m_highlights)
        highlight->setBlinking(false);

    const std::array<FHandle<FWidget>, 2> discarded{m_cards[1 - side], m_prices[1 - side]};
    for (const FHandle<FWidget>& part : discarded) {
        slide(part, part->getPosition() + FPoint{2 * discarded[0]->getWidth(), 0}, k_discardTiming);
        fade(part, 0, k_discardTiming);
    }
    fade(m_either, 0, k_discardTiming, k_suspense);
}

void Game_StarlingScreen::revealPrice()
{
    setAmount(L"{price}", m_deal.prices[m_deal.realSide]);
    say(m_priceText, k_verdict);
    m_won ? celebrate() : commiserate();
    startExitSlide();
}

/// The shutter over the true price slides off to the right and fades as it goes.
void Game_StarlingScreen::startExitSlide()
{
    slide(m_shutter, m_shutter->getPosition() + FPoint{10 * m_shutter->getHeight(), 0}, k_shutterSlide);
    fade(m_shutter, 0, k_shutterFade);
}
