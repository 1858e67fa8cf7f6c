#pragma once

#include "game/avatar/SceneWidget.h"

/// The full house, with the contestants standing before it: in the bidding round and for the standings.
class BiddersBenchCrowdStageWidget final : public SceneWidget {
public:
    static constexpr std::uint32_t k_typeHash = 0xe3cf39eb;
    static constexpr std::size_t k_markers = 4;

    BiddersBenchCrowdStageWidget();

    /// Which of the four seats a contestant has. Two take the middle ones.
    static std::size_t seatOf(std::size_t contestant, std::size_t count) { return contestant + (count == 2 ? 1 : 0); }
    /// Stands the avatars of the first slots at their seats, when there are two to four of them.
    void placeAvatars(std::size_t count);
};
