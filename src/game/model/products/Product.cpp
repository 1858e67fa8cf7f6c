#include "game/model/products/Product.h"

#include "framework/core/FMath.h"
#include "game/model/Money.h"

#include <fmt/core.h>

Product::Product(int amount, Language format)
    : name(formatAmount(format, amount)), price(static_cast<float>(amount)), category(k_categoryCash)
{
}

int Product::roundedPrice() const
{
    return roundToInt(price);
}

int Product::priceInCents() const
{
    return static_cast<int>(std::lround(price * 100.0));
}

const std::wstring& Product::description(Language language) const
{
    return descriptions[language == Language::k_english ? 0 : 1];
}

std::string Product::mediaFile(std::string_view extension) const
{
    return fmt::format("database/Products/Product_{:06}{}", id, extension);
}
