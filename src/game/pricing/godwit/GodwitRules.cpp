#include "game/pricing/godwit/GodwitRules.h"

#include "game/model/Money.h"

#include <cstdlib>

GodwitBoard::GodwitBoard(int price)
{
    const std::vector<int> digits = splitDigits(price, DigitOrder::k_asWritten);
    for (std::size_t place = 0; place < k_places && place < digits.size(); ++place)
        m_digits[place] = digits[place];
}

GodwitBoard::Comment GodwitBoard::guess(int digit)
{
    const int difference = std::abs(digit - m_digits.at(place()));
    --m_guessesLeft;
    m_tokens -= difference;
    m_lastDifference = difference;

    // The tokens that are left are judged as if the difference were taken off them once more: the host is
    // cautious, and a near miss late in the game already sounds bad.
    const int left = m_tokens;
    const bool lastGuess = m_guessesLeft == 0;
    if (left >= 4)
        return (lastGuess && left - difference > 0) || difference <= 3 ? Comment::k_good : Comment::k_bad;
    return left - difference > 0 && (lastGuess || difference <= 2) ? Comment::k_good : Comment::k_bad;
}
