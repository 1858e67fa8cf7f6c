#pragma once

#include "framework/core/FDebug.h"
#include "framework/core/FRandom.h"

#include <algorithm>
#include <utility>
#include <vector>

/// Deals things in random order, none twice until all have been dealt. At the turn of the deck the last few cards
/// dealt wait for a few others, so that the new round does not open with what the old one has just given: the
/// opponents of the show before, the game just played.
template <class Card>
class Deck {
public:
    /// `spacing` is how many of the cards dealt last the new round passes over; at most half the deck.
    explicit Deck(std::vector<Card> cards = {}, std::size_t spacing = 0)
        : m_all(std::move(cards)), m_spacing(std::min(spacing, m_all.size() / 2))
    {
    }

    /// Passes over the cards that are `inUse`, unless all are.
    template <class Predicate>
    Card deal(FRandom& random, Predicate inUse)
    {
        const auto isInUse = [&](std::size_t card) { return inUse(std::as_const(m_all[card])); };
        if (std::ranges::all_of(m_left, isInUse))
            refill();
        FDebug::check(!m_left.empty(), "There is nothing to deal");
        random.shuffle(m_left);
        // The cards that ended the round wait through as many deals of the new one.
        const bool holdingBack = m_all.size() - m_left.size() < m_spacing;
        const auto isHeldBack = [&](std::size_t card) {
            return holdingBack && std::ranges::count(m_heldBack, card) > 0;
        };
        auto dealt =
            std::ranges::find_if_not(m_left, [&](std::size_t card) { return isInUse(card) || isHeldBack(card); });
        if (dealt == m_left.end())
            dealt = std::ranges::find_if_not(m_left, isInUse);
        if (dealt == m_left.end())
            dealt = m_left.begin();
        const std::size_t card = *dealt;
        m_left.erase(dealt);
        remember(card);
        return m_all[card];
    }

    Card deal(FRandom& random)
    {
        return deal(random, [](const Card&) { return false; });
    }

private:
    void refill()
    {
        m_left.resize(m_all.size());
        for (std::size_t card = 0; card < m_left.size(); ++card)
            m_left[card] = card;
        m_heldBack = m_last;
    }

    void remember(std::size_t card)
    {
        m_last.push_back(card);
        if (m_last.size() > m_spacing)
            m_last.erase(m_last.begin());
    }

    std::vector<Card> m_all;
    std::size_t m_spacing;
    /// Positions in `m_all`: of the cards still to come in this round, of the last ones dealt, and of those that the
    /// new round holds back.
    std::vector<std::size_t> m_left;
    std::vector<std::size_t> m_last;
    std::vector<std::size_t> m_heldBack;
};
