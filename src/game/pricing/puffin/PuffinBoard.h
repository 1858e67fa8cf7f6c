#pragma once

#include <array>
#include <bitset>

class FRandom;

/// A price of four digits as two pairs, of which one or both start the wrong way round.
class PuffinBoard {
public:
    static constexpr std::size_t k_pairs = 2;
    /// The left pair is bit 0.
    using Pairs = std::bitset<k_pairs>;
    using Digits = std::array<int, 2 * k_pairs>;

    PuffinBoard(int price, Pairs swapped) : m_price(price), m_swapped(swapped) {}
    static PuffinBoard deal(int price, FRandom& random);

    void flip(std::size_t pair) { m_flipped.flip(pair); }
    bool isFlipped(std::size_t pair) const { return m_flipped[pair]; }
    bool startedSwapped(std::size_t pair) const { return m_swapped[pair]; }
    /// The board that the player starts from is never right, so it cannot be given as the answer.
    bool canConfirm() const { return m_flipped.any(); }
    bool isRight() const { return m_flipped == m_swapped; }

    int price() const { return m_price; }
    int shownPrice() const;
    /// From the left.
    Digits trueDigits() const;
    Digits shownDigits() const;

private:
    int m_price;
    Pairs m_swapped;
    Pairs m_flipped;
};
