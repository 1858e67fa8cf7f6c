#pragma once

#include "framework/core/FMessageTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Amounts are whole dollars; only the prices of products have cents.

/// The most that a total can reach. Sums stop here instead of wrapping.
inline constexpr int k_greatestAmount = 999'999'999;

/// `total + amount`, kept between 0 and the greatest amount.
int addMoney(int total, int amount);

enum class Currency { k_shown, k_omitted };

/// "$12,350" in English, "12 350$" in French.
std::wstring formatAmount(Language format, int amount, Currency currency = Currency::k_shown);
/// "$1,234.50" in English, "1 234,50" in French.
std::wstring formatPrice(Language format, float price);

/// The first amount in a shown text that is not written as the language writes money (the sign on the wrong side, a
/// space after it, digits not grouped by three, the word "dollars" in place of the sign), or nothing.
std::optional<std::wstring> misspeltAmount(Language format, std::wstring_view text);

enum class DigitOrder { k_unitsFirst, k_asWritten };

/// The decimal digits of the absolute value; 0 has one.
std::vector<int> splitDigits(int value, DigitOrder order = DigitOrder::k_unitsFirst);
