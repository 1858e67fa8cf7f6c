#include "game/model/Money.h"

#include "framework/core/FString.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

int addMoney(int total, int amount)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{total} + amount, 0, k_greatestAmount));
}

std::wstring formatAmount(Language format, int amount, Currency currency)
{
    const std::string sign = currency == Currency::k_shown ? "$" : "";
    return FString::fromUtf8(format == Language::k_french ? FString::withThousands(amount, " ") + sign
                                                          : sign + FString::withThousands(amount));
}

std::wstring formatPrice(Language format, float price)
{
    const bool french = format == Language::k_french;
    const std::int64_t cents = std::llround(price * 100.0);
    return formatAmount(format, static_cast<int>(cents / 100), french ? Currency::k_omitted : Currency::k_shown) +
           FString::fromUtf8(fmt::format("{}{:02}", french ? ',' : '.', cents % 100));
}

std::vector<int> splitDigits(int value, DigitOrder order)
{
    std::vector<int> digits;
    do {
        digits.push_back(std::abs(value % 10));
        value /= 10;
    } while (value != 0);
    if (order == DigitOrder::k_asWritten)
        std::ranges::reverse(digits);
    return digits;
}
