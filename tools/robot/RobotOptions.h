#pragma once

#include "framework/core/FMessageTable.h"
#include "game/model/ScreenId.h"

#include <span>
#include <string>

enum class Skill {
    k_perfect, ///< Knows the prices and plays to win.
    k_poor,    ///< Knows them too, and plays to lose.
    k_monkey,  ///< Does either, between random presses, drags, skips and pauses.
};

enum class Goal {
    k_hub,
    k_season,
    k_show,
    k_multiplayer,
    k_screen,  ///< One round or pricing game, started at once.
    k_gallery, ///< A show, and then a pricing game that it won, played again from the gallery.
};

/// The robot's command line.
struct RobotOptions {
    static constexpr std::string_view k_usage =
        "valuvio-robot --play hub|season|show|gallery|multi2|multi3|multi4|<screen id>\n"
        "              [--skill perfect|poor|monkey] [--seed N] [--lang en|fr] [--shows N]\n"
        "              [--repeat N] [--home DIR] [--shots DIR] [--mix FILE.wav] [--log] [--threads]\n"
        "valuvio-robot --help";

    /// A failure for anything that the usage does not list; "--help" or "-h" anywhere asks for the usage alone.
    static RobotOptions parse(std::span<const std::string> arguments);

    Goal goal = Goal::k_hub;
    std::size_t players = 1;
    ScreenId screen = k_screenHub;
    Skill skill = Skill::k_perfect;
    std::uint32_t seed = 1;
    Language language = Language::k_english;
    /// A season ends after so many shows, at least one, if three strikes have not ended it.
    int shows = 2;
    /// The goal is played so many times over in the one process, each run from the hub that the last left.
    int repeat = 1;
    std::string home;
    std::string shots;
    /// Where to keep all that the game plays, as heard on the game's clock.
    std::string mix;
    bool help = false;
    bool log = false;
    /// On the real threads, for ThreadSanitizer. Runs then differ.
    bool threads = false;
};
