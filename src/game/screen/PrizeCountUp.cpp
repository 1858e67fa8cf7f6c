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
    constexpr FTiming k_fade{500};
    m_flyers = flyers;
    m_done = std::move(done);
    m_total = k_start;
    m_bank.m_prizeTotalShine->setVisible(true);
    m_bank.m_prizeTotalLabel->setText(formatAmount(m_total));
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
        flyPrizes();
    else
        fadeOutPrizeCountUp();
}

void PrizeCountUp::flyPrizes()
{
    constexpr FTiming k_flight{500};
    for (std::size_t i = 0; i < m_bank.m_prizeFlyers.size(); ++i) {
        m_steps->then(i == 0 ? 0 : k_flight.ms, [=, this] {
            const auto& flyer = m_bank.m_prizeFlyers[i];
            const FRect place = flyer->getRect();
            flyer->setImage(m_bank.m_prizeFlyerPictures[i]);
            flyer->setRect(FRect::around(m_bank.m_prizeTotalLabel->getCenter(), {}));
            m_motions.resizeTo(flyer, place, k_flight);
            m_motions.fadeIn(flyer, k_flight);
        });
    }
    m_steps->then(k_flight.ms, [this] { fadeOutPrizeCountUp(); });
}

void PrizeCountUp::fadeOutPrizeCountUp()
{
    constexpr FTiming k_fade{1000};
    for (const auto& flyer : m_bank.m_prizeFlyers)
        m_motions.fadeOut(flyer, k_fade);
    m_motions.fadeOut(m_bank.m_prizeTotalBackdrop, k_fade);
    m_motions.fadeOut(m_bank.m_prizeTotalLabel, k_fade);
    m_steps->after(k_fade.ms, m_done);
}
