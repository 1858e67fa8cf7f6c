// The whole game beside a bare window, on a virtual display. See docs/performance.md.

#include "framework/ui/screen/FUiFactory.h"
#include "game/setup/Setup.h"
#include "robot/RobotOptions.h"
#include "support/VirtualDisplay.h"
#include "whole_game/Figures.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

constexpr std::string_view k_usage =
    "game_bench [PLAY...]   each as the robot's --play takes it: hub, show, multi4, 10...\n"
    "game_bench --help";

using Figures = std::map<std::string, double>;

/// The least of each figure over some runs: on a busy machine, that is the one least disturbed. Each run has a
/// display of its own, since a virtual display ends itself after five minutes and the whole bench takes longer.
Figures measure(const std::string& arguments, int runs)
{
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        const VirtualDisplay display({800, 600});
        std::istringstream lines(
            TemporaryFolder().run(fmt::format("SDL_AUDIODRIVER=dummy '{}' {} 2>/dev/null",
                                              std::filesystem::read_symlink("/proc/self/exe").string(), arguments)));
        std::string name;
        // A figure that a run did not give is the least of the runs that gave it, not nought.
        for (double value; lines >> name >> value;) {
            if (const auto [figure, isNew] = figures.try_emplace(name, value); !isNew)
                figure->second = std::min(figure->second, value);
        }
    }
    return figures;
}

void printRatio(std::string_view what, double game, double bare, std::string_view unit, double limit)
{
    fmt::print("{:<24} {:7.1f} {} / {:6.1f} = {:4.1f}  (at most {}){}\n", what, game, unit, bare, game / bare, limit,
               game / bare > limit ? "  MISSED" : "");
}

void compare(const std::vector<std::string>& plays)
{
    Figures bare = measure("--bare", 3);
    Figures start = measure("--start", 3);
    printRatio("first frame", start["first-frame"], bare["first-frame"], "ms", 2);
    fmt::print("{:<24} {:7.1f} % of a core  (at most 2){}\n", "minimised", start["minimised"],
               start["minimised"] > 2 ? "  MISSED" : "");

    Figures worst;
    for (const std::string& play : plays)
        for (const auto& [name, value] : measure("--play " + play, 2))
            worst[name] = std::max(worst[name], value);
    for (const auto& [name, value] : worst) {
        if (name == "memory")
            printRatio("peak memory", value, bare["memory"], "MB", 2);
        else if (name.starts_with("frame"))
            printRatio("frame CPU, screen " + name.substr(6), value, bare["frame"], "ms", 4);
        else
            printRatio("building screen " + name.substr(6), value, bare["first-frame"], "ms", 1);
    }
}

/// Whole shows, which pass through every round and menu, and each pricing game that the game has.
std::vector<std::string> everyScreen()
{
    std::vector<std::string> plays{"show", "multi4"};
    FUiFactory factory;
    registerScreens(factory);
    for (int game = k_screenKestrel; game <= k_screenWhimbrel; ++game)
        if (factory.hasScreen(game))
            plays.push_back(std::to_string(game));
    return plays;
}

/// One that the robot would refuse is measured as nothing, and only after the bare window and the start.
bool isPlay(const std::string& play)
{
    try {
        const RobotOptions options = RobotOptions::parse(std::vector<std::string>{"--play", play});
        if (options.goal != Goal::k_screen)
            return !options.help;
        FUiFactory factory;
        registerScreens(factory);
        return factory.hasScreen(static_cast<int>(options.screen));
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    wallMs();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (std::ranges::any_of(arguments, [](const std::string& word) { return word == "--help" || word == "-h"; })) {
        fmt::print("{}\n", k_usage);
        return 0;
    }
    // With --bare, --start or --play, it is one of its own runs, each in a process of its own.
    if (arguments.empty())
        compare(everyScreen());
    else if (arguments[0] == "--bare")
        measureBareWindow();
    else if (arguments[0] == "--start")
        measureFirstFrame();
    else if (arguments[0] == "--play" && arguments.size() == 2)
        measurePlay(arguments[1].c_str());
    else if (const auto wrong = std::ranges::find_if_not(arguments, isPlay); wrong != arguments.end()) {
        fmt::print(stderr, "Cannot make sense of \"{}\". Usage:\n{}\n", *wrong, k_usage);
        return 1;
    } else
        compare(arguments);
}
