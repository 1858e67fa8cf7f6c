#pragma once

#include "game_harness/GameRun.h"

#include <set>

/// What a game's screen draws when it is made, read by `read` from a fresh play for each seed from 1 to `seeds`.
template <class Screen, class Read>
auto drawnOverSeeds(ScreenId game, std::uint32_t seeds, Read read)
{
    std::set<std::decay_t<std::invoke_result_t<Read, const Screen&>>> drawn;
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        GameRun run{{.seed = seed}};
        drawn.insert(read(run.show<Screen>(run.model().startMiniGame(game))));
    }
    return drawn;
}
