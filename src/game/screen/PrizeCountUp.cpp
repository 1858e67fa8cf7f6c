#include "game/screen/PrizeCountUp.h"

#include "bindings/GameScreenBinding.h"
#include "framework/core/FRandom.h"
#include "game/app/VLVOOnlineUserInterface.h"

int prizeCountUpStep(int total, FRandom& random)
{
    if (total < 3000)
        return random.random(35, 1000);
    if (total < 50'000)
        return random.random(5000, 8060);
    if (total < 100'000)
        return random.random(4000, 6000);
    return random.random(2000, 5000);
}

PrizeCountUp::PrizeCountUp(const GameScreenBinding& bank, FWidgetContainer& owner)
    : m_bank(bank), m_steps(owner.makeEffect<Timeline>(owner)), m_motions(owner)
{
    bank.m_prizeTotalShine->setPivot(bank.m_prizeTotalLabel->getCenter());
    bank.m_prizeTotalShine->setRotation(10);
    bank.m_prizeTotalShine->setVisible(false);
}

void PrizeCountUp::startPrizeCountUp(Flyers flyers, Timeline::Action done)
{
    m_flyers = flyers;
    m_done = std::move(done);
    m_total = k_start;
    m_flyerIndex = 0;
    m_bank.m_prizeTotalShine->setVisible(true);
    m_bank.m_prizeTotalLabel->setText(formatAmount(m_total));
    fadeInPrizeCountUp();
}

/// The first tick comes as the sign has come up.
void PrizeCountUp::fadeInPrizeCountUp()
{
    constexpr FTiming k_fade{500};
    m_motions.fadeIn(m_bank.m_prizeTotalBackdrop, k_fade);
    m_motions.fadeIn(m_bank.m_prizeTotalLabel, k_fade);
    m_steps->after(k_fade.ms, [this] { onPrizeCountUpTick(); });
}

void PrizeCountUp::stop()
{
    m_steps->clear();
    m_motions.stop();
}

void PrizeCountUp::onPrizeCountUpTick()
{
    m_total += prizeCountUpStep(m_total, service<FRandom>());
    m_bank.m_prizeTotalLabel->setText(formatAmount(m_total));
    if (m_total <= k_target)
        m_steps->after(100, [this] { onPrizeCountUpTick(); });
    else if (m_flyers)
        flyNextPrizeFlyer();
    else
        fadeOutPrizeCountUp();
}

/// Each flyer grows out of the sign into its place; the sign fades once the last is there.
void PrizeCountUp::flyNextPrizeFlyer()
{
    constexpr FTiming k_flight{500};
    const auto& flyer = m_bank.m_prizeFlyers[m_flyerIndex];
    const FRect place = flyer->getRect();
    flyer->setImage(m_bank.m_prizeFlyerPictures[m_flyerIndex]);
    flyer->setRect(FRect::around(m_bank.m_prizeTotalLabel->getCenter(), {}));
    m_motions.resizeTo(flyer, place, k_flight);
    m_motions.fadeIn(flyer, k_flight);
    const bool last = ++m_flyerIndex == m_bank.m_prizeFlyers.size();
    m_steps->after(k_flight.ms, [this, last] { last ? fadeOutPrizeCountUp() : flyNextPrizeFlyer(); });
}

void PrizeCountUp::fadeOutPrizeCountUp()
{
    constexpr FTiming k_fade{1000};
    for (const auto& flyer : m_bank.m_prizeFlyers)
        m_motions.fadeOut(flyer, k_fade);
    m_motions.fadeOut(m_bank.m_prizeTotalBackdrop, k_fade);
    m_motions.fadeOut(m_bank.m_prizeTotalLabel, k_fade);
    m_steps->after(k_fade.ms, [this] { endPrizeCountUp(); });
}

void PrizeCountUp::endPrizeCountUp()
{
    if (m_done)
        m_done();
}
