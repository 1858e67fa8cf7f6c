#pragma once

#include "game/model/ScreenId.h"

#include <array>

/// What the gallery lists, in order: the three rounds, then the pricing games but for one. The place of an entry is
/// also the number of its bonus video.
inline constexpr auto GalleryEntryOrder = [] {
    std::array<ScreenId, k_gameTypeCount - 1> entries{k_screenBiddersBench, k_screenFinalFaceoff, k_screenGrandDial};
    std::size_t next = 3;
    for (int game = k_screenKestrel; game <= k_screenWhimbrel; ++game) {
        if (game != k_screenWren)
            entries[next++] = static_cast<ScreenId>(game);
    }
    return entries;
}();
