#include "game/pricing/sanderling/SanderlingRules.h"

#include "framework/core/FMath.h"
#include "framework/core/FRandom.h"

#include <algorithm>

SanderlingBoard::SanderlingBoard(FRandom& random) : m_winningBox(random.random(0, k_sanderlingBoxes - 1))
{
    for (int box = 0; box < k_sanderlingBoxes; ++box)
        if (box != m_winningBox)
            m_losingBoxes.push_back(box);
    random.shuffle(m_losingBoxes);
}

std::vector<int> SanderlingBoard::removeHalfOfBoxes()
{
    const auto count = static_cast<std::size_t>(roundToInt(static_cast<float>(m_boxesLeft) * 0.5f));
    std::vector<int> leaving(m_losingBoxes.begin(), m_losingBoxes.begin() + static_cast<std::ptrdiff_t>(count));
    m_losingBoxes.erase(m_losingBoxes.begin(), m_losingBoxes.begin() + static_cast<std::ptrdiff_t>(count));
    for (const int box : leaving)
        m_removed.at(static_cast<std::size_t>(box)) = true;
    m_boxesLeft -= static_cast<int>(count);
    return leaving;
}

std::vector<int> SanderlingBoard::removeAllBut(int picked)
{
    m_losingBoxes.push_back(m_winningBox);
    std::vector<int> leaving;
    for (const int box : std::exchange(m_losingBoxes, {})) {
        if (box == picked)
            continue;
        m_removed.at(static_cast<std::size_t>(box)) = true;
        leaving.push_back(box);
    }
    m_boxesLeft = 1;
    return leaving;
}

int halfOfferFor(int dollars)
{
    return roundToInt(static_cast<float>(dollars) * 0.5f);
}

SanderlingPair offerSanderlingPair(std::array<float, 2> prices, std::size_t halfPriceItem)
{
    SanderlingPair pair{.halfPriceItem = halfPriceItem};
    for (std::size_t item = 0; item < prices.size(); ++item)
        pair.prices[item] = pair.offered[item] = static_cast<int>(prices[item]);
    pair.offered.at(halfPriceItem) = halfOfferFor(pair.prices.at(halfPriceItem));
    return pair;
}

SanderlingPair dealSanderlingPair(std::array<float, 2> prices, FRandom& random)
{
    return offerSanderlingPair(prices, random.index(2));
}

int sanderlingPayment(std::array<float, 2> prices)
{
    return std::max(static_cast<int>(static_cast<double>(prices[0]) + k_sanderlingBonus + prices[1]), 0);
}

FRect glowAround(const FRect& label, float byWidth, float byHeight)
{
    const float width = static_cast<float>(label.width()) * byWidth;
    const float height = static_cast<float>(label.height()) * byHeight;
    return {static_cast<int>(static_cast<float>(label.left) - width),
            static_cast<int>(static_cast<float>(label.top) - height),
            static_cast<int>(static_cast<float>(label.right) + width),
            static_cast<int>(static_cast<float>(label.bottom) + height)};
}
