#pragma once

#include <array>
#include <cstddef>

/// A price of five digits, the first of them given, and seven tokens. The other four digits are guessed from the left,
/// each from 1 to 9, and each guess costs as many tokens as it is off. Fewer than one token left loses at once; all
/// four guessed with one or more left wins, and each token beyond the first adds a dollar to the prize.
class GodwitBoard {
public:
    static constexpr std::size_t k_places = 5;
    static constexpr int k_tokens = 7;

    /// What the host makes of a revealed digit. It does not decide the game.
    enum class Comment { k_good, k_bad };

    /// The products of the game have five digits, and none of the last four is a 0.
    explicit GodwitBoard(int price);

    /// From the left: place 0 is the first digit, which is given.
    int digit(std::size_t place) const { return m_digits.at(place); }
    /// The place that the next guess is for.
    std::size_t place() const { return k_places - static_cast<std::size_t>(m_guessesLeft); }
    int guessesLeft() const { return m_guessesLeft; }
    int tokens() const { return m_tokens; }
    int lastDifference() const { return m_lastDifference; }

    /// Takes the difference off the tokens; the digit is then revealed.
    Comment guess(int digit);
    bool isLost() const { return m_tokens < 1; }
    bool isWon() const { return m_guessesLeft == 0 && !isLost(); }
    /// What a won prize is filed at over its price.
    int bonusDollars() const { return m_tokens - 1; }

private:
    std::array<int, k_places> m_digits{};
    int m_guessesLeft = static_cast<int>(k_places) - 1;
    int m_tokens = k_tokens;
    int m_lastDifference = 0;
};
