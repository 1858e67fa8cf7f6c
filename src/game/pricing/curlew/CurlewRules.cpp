#include "game/pricing/curlew/CurlewRules.h"

#include <stdexcept>

CurlewVerdict CurlewBasket::buy(const CurlewPurchase& purchase)
{
    if (m_bought.at(purchase.product) || purchase.quantity < 1 || purchase.quantity > k_curlewMostOfOne)
        throw std::invalid_argument("A product is bought once, from one to nine of it");
    m_bought[purchase.product] = true;
    ++m_boughtCount;
    m_subtotalCents = m_priceCents[purchase.product] * purchase.quantity;
    m_totalCents += m_subtotalCents;
    if (m_totalCents > k_curlewLimitCents)
        return CurlewVerdict::k_over;
    if (m_totalCents >= k_curlewTargetCents)
        return CurlewVerdict::k_won;
    return m_boughtCount < k_curlewProducts ? CurlewVerdict::k_goOn : CurlewVerdict::k_allBought;
}

std::optional<std::vector<CurlewPurchase>> findCurlewWin(std::span<const int> priceCents, std::span<const bool> bought,
                                                         int totalCents)
{
    // reachedBy[k][sum]: how the sum was first reached with the first k products, as the quantity of product k - 1
    // (0 when it was not bought); none when it was not reached.
    constexpr int k_unreached = -1;
    using Sums = std::array<int, k_curlewLimitCents + 1>;
    const std::size_t count = priceCents.size();
    std::vector<Sums> reachedBy(count + 1);
    for (Sums& sums : reachedBy)
        sums.fill(k_unreached);
    if (totalCents < 0 || totalCents >= k_curlewTargetCents)
        return {};
    reachedBy[0][static_cast<std::size_t>(totalCents)] = 0;

    for (std::size_t product = 0; product < count; ++product) {
        for (int sum = 0; sum <= k_curlewLimitCents; ++sum) {
            if (reachedBy[product][static_cast<std::size_t>(sum)] == k_unreached)
                continue;
            const auto reach = [&](int to, int quantity) {
                int& way = reachedBy[product + 1][static_cast<std::size_t>(to)];
                if (way == k_unreached)
                    way = quantity;
            };
            reach(sum, 0);
            if (bought[product] || priceCents[product] <= 0)
                continue;
            for (int quantity = 1; quantity <= k_curlewMostOfOne; ++quantity)
                if (const int to = sum + priceCents[product] * quantity; to <= k_curlewLimitCents)
                    reach(to, quantity);
        }
    }

    for (int sum = k_curlewTargetCents; sum <= k_curlewLimitCents; ++sum) {
        if (reachedBy[count][static_cast<std::size_t>(sum)] == k_unreached)
            continue;
        std::vector<CurlewPurchase> way;
        for (std::size_t product = count; product > 0; --product) {
            const int quantity = reachedBy[product][static_cast<std::size_t>(sum)];
            if (quantity > 0)
                way.insert(way.begin(), {product - 1, quantity});
            sum -= priceCents[product - 1] * quantity;
        }
        return way;
    }
    return {};
}
