#include "game/pricing/kittiwake/KittiwakeRules.h"

#include "game/model/Money.h"

#include <vector>

namespace {

bool isDigit(int digit)
{
    return digit >= 0 && digit <= 9;
}

} // namespace

int numberUp(int digit)
{
    return isDigit(digit) ? (digit + 1) % 10 : 0;
}

int numberDown(int digit)
{
    return isDigit(digit) ? (digit + 9) % 10 : 0;
}

KittiwakeBoard::KittiwakeBoard(int price, FRandom& random)
{
    const std::vector<int> digits = splitDigits(price);
    for (std::size_t column = 0; column < k_columns; ++column) {
        const int digit = column < digits.size() ? digits[column] : 0;
        m_priceDigits[column] = digit;
        // A shown digit never lies outside 1 to 8, so that neither choice wraps round from 9 to 0.
        if (digit <= 1)
            m_shownDigits[column] = numberUp(digit);
        else if (digit >= 8)
            m_shownDigits[column] = numberDown(digit);
        else
            m_shownDigits[column] = random.random(1, 2) == 1 ? numberUp(digit) : numberDown(digit);
    }
}

int KittiwakeBoard::digitFor(std::size_t column, Choice choice) const
{
    switch (choice) {
    case Choice::k_higher: return numberUp(shownDigit(column));
    case Choice::k_lower: return numberDown(shownDigit(column));
    case Choice::k_none: break;
    }
    return shownDigit(column);
}

int KittiwakeBoard::countCorrect() const
{
    int right = 0;
    for (std::size_t column = 0; column < k_columns; ++column)
        right += isRight(column) ? 1 : 0;
    return right;
}

std::optional<std::size_t> KittiwakeBoard::firstWrongFromLeft() const
{
    for (std::size_t column = k_columns; column-- > 0;) {
        if (!isRight(column))
            return column;
    }
    return std::nullopt;
}
