#include "game/pricing/jacana/JacanaRules.h"

#include <stdexcept>

JacanaGallery JacanaGallery::of(const ProductList& products)
{
    if (products.size() != k_jacanaProducts)
        throw std::invalid_argument("A gallery holds three products");
    std::array<int, k_jacanaProducts> dollars{};
    for (std::size_t product = 0; product < k_jacanaProducts; ++product)
        dollars[product] = products[product]->priceInCents() / 100;
    return JacanaGallery(dollars);
}

std::size_t JacanaGallery::highestPrice() const
{
    std::size_t highest = 0;
    for (std::size_t product = 1; product < k_jacanaProducts; ++product)
        if (m_dollars[product] > m_dollars[highest])
            highest = product;
    return highest;
}

std::array<std::size_t, k_jacanaProducts> jacanaRevealOrder(std::size_t chosen)
{
    if (chosen >= k_jacanaProducts)
        throw std::invalid_argument("No such product");
    std::array<std::size_t, k_jacanaProducts> order{};
    std::size_t next = 0;
    for (std::size_t product = 0; product < k_jacanaProducts; ++product)
        if (product != chosen)
            order[next++] = product;
    order[next] = chosen;
    return order;
}
