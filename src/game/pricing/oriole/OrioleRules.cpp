#include "game/pricing/oriole/OrioleRules.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

std::array<std::size_t, k_orioleProducts> shuffleOrioleRack(FRandom& random)
{
    std::array<std::size_t, k_orioleProducts> rack{0, 1, 2, 3};
    for (std::size_t tag = 0; tag < k_orioleProducts; ++tag)
        std::swap(rack[tag],
                  rack.at(static_cast<std::size_t>(random.random(0, static_cast<int>(k_orioleProducts) - 1))));
    return rack;
}

bool OrioleBoard::isHung(std::size_t tag) const
{
    return std::ranges::find(m_hanging, std::optional(tag)) != m_hanging.end();
}

bool OrioleBoard::allPlaced() const
{
    return std::ranges::all_of(m_hanging, [](const std::optional<std::size_t>& tag) { return tag.has_value(); });
}

std::optional<std::size_t> OrioleBoard::hang(std::size_t tag, std::size_t product)
{
    if (tag >= k_orioleProducts || isHung(tag))
        throw std::invalid_argument("Only a tag on the rack can be hung");
    const std::optional<std::size_t> returned = takeBack(product);
    m_hanging[product] = tag;
    return returned;
}

std::optional<std::size_t> OrioleBoard::takeBack(std::size_t product)
{
    return std::exchange(m_hanging.at(product), std::nullopt);
}

std::vector<std::size_t> OrioleBoard::rightProducts() const
{
    std::vector<std::size_t> right;
    for (std::size_t product = 0; product < k_orioleProducts; ++product)
        if (m_hanging[product] && m_rack[*m_hanging[product]] == product)
            right.push_back(product);
    return right;
}

Grade orioleGrade(std::size_t right)
{
    if (right == k_orioleProducts)
        return Grade::k_win;
    return right > 0 ? Grade::k_neutral : Grade::k_loss;
}
