#include "game/model/Money.h"

#include "framework/core/FString.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <regex>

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

std::optional<std::wstring> misspeltAmount(Language format, std::wstring_view text)
{
    // A number beside a sign, with whatever marks a writer may have put between its digits and before the sign. Two
    // question marks or more stand for the digits of a price still hidden.
    static const std::wregex signFirst(LR"(\$[ \u00a0]?(?:\d+(?:[ \u00a0,.]\d+)*|\?{2,}))");
    static const std::wregex signLast(LR"((?:\d+(?:[ \u00a0,.]\d+)*|\?{2,})[ \u00a0\u202f]?\$)");
    static const std::wregex english(LR"(\$(?:\d{1,3}(?:,\d{3})*(?:\.\d\d)?|\?{2,}))");
    static const std::wregex french(LR"((?:\d{1,3}(?:[ \u00a0]\d{3})*(?:,\d\d)?|\?{2,})\$)");

    // Figures with the currency's name, where the game writes its sign.
    static const std::wregex named(LR"(\d+(?:[ \u00a0,.]\d+)*[ \u00a0]?dollars?\b)");

    const bool isFrench = format == Language::k_french;
    const std::wstring shown(text);
    if (std::wsmatch found;
        std::regex_search(shown, found, isFrench ? signFirst : signLast) || std::regex_search(shown, found, named))
        return found.str();
    const std::wregex& written = isFrench ? french : english;
    for (std::wsregex_iterator amount(shown.begin(), shown.end(), isFrench ? signLast : signFirst), end; amount != end;
         ++amount) {
        if (!std::regex_match(amount->str(), written))
            return amount->str();
    }
    return std::nullopt;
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
