#pragma once

#include "framework/core/FRandom.h"

#include <array>
#include <cstddef>
#include <optional>

/// The digit one up or one down on a drum, round from 9 to 0 and from 0 to 9. What is not a digit gives 0.
int numberUp(int digit);
int numberDown(int digit);

/// A price of five digits and, for each, a digit shown one above or one below it. The player says for each whether the
/// price's digit is higher or lower than the one shown.
///
/// Column 0 is the units digit, the rightmost; column 4 the first from the left, which is asked first.
class KittiwakeBoard {
public:
    static constexpr std::size_t k_columns = 5;

    enum class Choice { k_none, k_higher, k_lower };

    /// A price of more than five digits is played by its last five.
    KittiwakeBoard(int price, FRandom& random);

    int priceDigit(std::size_t column) const { return m_priceDigits.at(column); }
    int shownDigit(std::size_t column) const { return m_shownDigits.at(column); }
    /// The digit that a choice of higher or lower puts in the column.
    int digitFor(std::size_t column, Choice choice) const;
    bool isPriceHigher(std::size_t column) const { return priceDigit(column) > shownDigit(column); }

    void choose(std::size_t column, Choice choice) { m_choices.at(column) = choice; }
    Choice choice(std::size_t column) const { return m_choices.at(column); }
    int guess(std::size_t column) const { return digitFor(column, choice(column)); }
    bool isRight(std::size_t column) const { return guess(column) == priceDigit(column); }
    int countCorrect() const;
    /// Where the reveal from the left stops: the leftmost wrong column, or none when all are right.
    std::optional<std::size_t> firstWrongFromLeft() const;

private:
    std::array<int, k_columns> m_priceDigits{};
    std::array<int, k_columns> m_shownDigits{};
    std::array<Choice, k_columns> m_choices{};
};
