#pragma once

#include "framework/core/FDebug.h"
#include "framework/core/FRandom.h"

#include <algorithm>
#include <vector>

/// Deals things in random order, none twice until all have been dealt.
template <class Card>
class Deck {
public:
    explicit Deck(std::vector<Card> cards = {}) : m_all(std::move(cards)) {}

    /// Passes over the cards that are `inUse`, unless all are.
    template <class Predicate>
    Card deal(FRandom& random, Predicate inUse)
    {
        if (std::ranges::all_of(m_left, inUse))
            m_left = m_all;
        FDebug::check(!m_left.empty(), "There is nothing to deal");
        random.shuffle(m_left);
        auto dealt = std::ranges::find_if_not(m_left, inUse);
        if (dealt == m_left.end())
            dealt = m_left.begin();
        Card card = std::move(*dealt);
        m_left.erase(dealt);
        return card;
    }

    Card deal(FRandom& random)
    {
        return deal(random, [](const Card&) { return false; });
    }

private:
    std::vector<Card> m_all;
    std::vector<Card> m_left;
};
