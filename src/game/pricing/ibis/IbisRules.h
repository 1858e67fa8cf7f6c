#pragma once

#include <array>
#include <cstddef>

class FRandom;

inline constexpr std::size_t k_ibisPanels = 9;
/// The decoy that ends the game.
inline constexpr int k_ibisStrikes = 4;

enum class IbisPick { k_firstPair, k_lastPair, k_decoy };

/// A price of five digits read as its first pair (10 to 99), its middle digit and its last pair (00 to 99), and nine
/// panels: two carry the pairs, seven carry decoys. A decoy pays its number in dollars and is a strike; both pairs win,
/// the fourth strike loses.
class IbisBoard {
public:
    using Values = std::array<int, k_ibisPanels>;

    /// `values` holds both pairs of the price among its nine numbers. Where the two pairs are equal, the first panel
    /// with that number is the first pair and the last is the last pair.
    IbisBoard(int price, const Values& values);
    /// Seven different decoys of two digits from 1 to 9, about half of them starting with the price's first digit,
    /// shuffled among the pairs.
    static IbisBoard deal(int price, FRandom& random);

    int firstPair() const { return m_firstPair; }
    int middleDigit() const { return m_middleDigit; }
    int lastPair() const { return m_lastPair; }
    /// What the three parts read together.
    int price() const { return m_firstPair * 1000 + m_middleDigit * 100 + m_lastPair; }
    int value(std::size_t panel) const { return m_values.at(panel); }
    const Values& values() const { return m_values; }
    std::size_t firstPairPanel() const { return m_firstPairPanel; }
    std::size_t lastPairPanel() const { return m_lastPairPanel; }
    IbisPick kindOf(std::size_t panel) const;

    bool isLifted(std::size_t panel) const { return m_lifted.at(panel); }
    /// Lifts a panel. A decoy is paid and struck at once, and only the first time.
    IbisPick lift(std::size_t panel);

    bool isFound(IbisPick pair) const { return pair == IbisPick::k_firstPair ? m_firstFound : m_lastFound; }
    int strikes() const { return m_strikes; }
    /// The dollars that the decoys have paid.
    int cash() const { return m_cash; }
    bool isWon() const { return m_firstFound && m_lastFound; }
    bool isLost() const { return m_strikes >= k_ibisStrikes; }

private:
    Values m_values;
    int m_firstPair;
    int m_middleDigit;
    int m_lastPair;
    std::size_t m_firstPairPanel = 0;
    std::size_t m_lastPairPanel = 0;
    std::array<bool, k_ibisPanels> m_lifted{};
    bool m_firstFound = false;
    bool m_lastFound = false;
    int m_strikes = 0;
    int m_cash = 0;
};
