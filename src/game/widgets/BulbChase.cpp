#include "game/widgets/BulbChase.h"

namespace {

constexpr int k_stepMs = 200;
constexpr int k_bright = 255;
constexpr int k_dim = 55;

} // namespace

BulbChase::BulbChase(FHandle<FPixmap> unlitBulb, FHandle<FPixmap> litBulb, Pausing pausing)
    : m_unlitBulb(std::move(unlitBulb)), m_litBulb(std::move(litBulb))
{
    const bool standsStill = pausing == Pausing::k_standsStill;
    // The clock first: it is updated before the fades that it sets going.
    m_clock = standsStill ? makeEffect<FTimer>() : makeUnpausableEffect<FTimer>();
    for (FHandle<FFadeEffect>& fade : m_groupFades)
        fade = standsStill ? makeEffect<FFadeEffect>() : makeUnpausableEffect<FFadeEffect>();
    m_clock->setCompletionListener(makeDelegate(*this, &BulbChase::updateLights));
    setIgnoreInput(true);
}

void BulbChase::addBulb(const FRect& bulb, const FRect& glow)
{
    const auto unlit = makeChild<FImage>(m_unlitBulb);
    unlit->setRect(bulb);
    // Behind all the glows, which also lets each kind of picture be drawn in one go.
    unlit->sendToBack();
    m_glows.push_back(makeChild<FImage>(m_litBulb));
    m_glows.back()->setRect(glow);
}

void BulbChase::startChase()
{
    for (std::size_t group = 0; group < k_groupCount; ++group) {
        std::vector<FWatched<FWidget>> glows;
        for (std::size_t index = group; index < m_glows.size(); index += k_groupCount)
            glows.emplace_back(m_glows[index]);
        m_groupFades[group]->setTargets(std::move(glows));
    }
    m_phase = 0;
    m_clock->setPeriod(0);
}

void BulbChase::updateLights()
{
    m_phase = (m_phase + 1) % k_groupCount;
    for (std::size_t offset = 0; offset < k_groupCount; ++offset)
        m_groupFades[(m_phase + offset) % k_groupCount]->fadeTo(offset < 2 ? k_bright : k_dim, {k_stepMs});
    m_clock->setPeriod(k_stepMs);
}
