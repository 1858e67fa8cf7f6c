#include "framework/ui/screen/FScreen.h"
#include "game_harness/Middles.h"
#include "game_harness/ShutterDevice.h"
#include "robot/Robot.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <set>

namespace {

/// A run of the robot, which comes to every moment of its screens at which the player is asked for something.
struct Visit {
    std::string name;
    Goal goal;
    ScreenId screen = k_screenHub;
    Skill skill = Skill::k_perfect;
    std::uint32_t seed = 1;
    std::size_t players = 1;
};

// Told by its name: gtest would otherwise show the run's bytes, padding and all.
void PrintTo(const Visit& visit, std::ostream* out)
{
    *out << visit.name;
}

std::string nameOf(const testing::TestParamInfo<std::tuple<Visit, Language>>& info)
{
    return std::get<0>(info.param).name + (std::get<1>(info.param) == Language::k_french ? "InFrench" : "");
}

using Check = std::vector<std::string> (*)(GameRun&, const std::vector<Control>&);

/// At each moment, what the check finds wrong with the buttons that the player could click.
std::vector<std::string> faultsOf(const Visit& visit, Language language, Check check)
{
    Robot robot({.goal = visit.goal,
                 .players = visit.players,
                 .screen = visit.screen,
                 .skill = visit.skill,
                 .seed = visit.seed,
                 .language = language},
                [] { return std::make_unique<ShutterDevice>(); });
    GameRun& game = robot.game();
    std::set<std::string> moments;
    std::set<std::string> faults;
    std::vector<std::string> inOrder;
    robot.setWatcher([&] {
        const FScreen& screen = *game.application().currentScreen();
        // Not while the robot holds a press, which is half a click.
        if (screen.getCapture(0))
            return;
        // A new moment is a new set of buttons to click, or the same in other places.
        std::string moment = fmt::format("{}:", game.application().currentScreenId().value_or(-1));
        for (const Control& control : liveButtons(screen)) {
            const FRect rect = control.button->screenRect();
            moment += fmt::format("{} {} {};", control.name, rect.left, rect.top);
        }
        if (!moments.insert(moment).second || !settle(game, screen))
            return;
        for (const std::string& fault : check(game, liveButtons(screen)))
            if (faults.insert(fault).second)
                inOrder.push_back(
                    fmt::format("screen {}: {}", game.application().currentScreenId().value_or(-1), fault));
    });
    robot.play();
    return inOrder;
}

class MiddleClicks : public testing::TestWithParam<std::tuple<Visit, Language>> {};

} // namespace

TEST_P(MiddleClicks, EveryButtonAnswersAtTheMiddleOfWhatIsDrawn)
{
    const auto& [visit, language] = GetParam();
    EXPECT_THAT(faultsOf(visit, language, middleFaults), testing::IsEmpty());
}

TEST_P(MiddleClicks, EveryButtonAnswersNearTheEdgesOfWhatIsDrawnAndNotBeyond)
{
    const auto& [visit, language] = GetParam();
    EXPECT_THAT(faultsOf(visit, language, edgeFaults), testing::IsEmpty());
}

namespace {

/// Each game won, and each lost, which goes by other moments at its end.
std::vector<Visit> pricingGames(Skill skill)
{
    static constexpr const char* k_names[] = {"Kestrel",   "Heron",    "Magpie", "Osprey",    "Plover",  "Wren",
                                              "Starling",  "Puffin",   "Avocet", "Bittern",   "Curlew",  "Sanderling",
                                              "Egret",     "Finch",    "Godwit", "Harrier",   "Ibis",    "Jacana",
                                              "Kittiwake", "Lapwing",  "Merlin", "Nightjar",  "Oriole",  "Pipit",
                                              "Quail",     "Redstart", "Siskin", "Turnstone", "Warbler", "Whimbrel"};
    std::vector<Visit> visits;
    for (int id = k_screenKestrel; id <= k_screenWhimbrel; ++id)
        visits.push_back(
            {.name = fmt::format("{}{}", k_names[id - k_screenKestrel], skill == Skill::k_poor ? "Lost" : "Won"),
             .goal = Goal::k_screen,
             .screen = static_cast<ScreenId>(id),
             .skill = skill});
    return visits;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(PricingGamesWon, MiddleClicks,
                         testing::Combine(testing::ValuesIn(pricingGames(Skill::k_perfect)),
                                          testing::Values(Language::k_english, Language::k_french)),
                         nameOf);

INSTANTIATE_TEST_SUITE_P(PricingGamesLost, MiddleClicks,
                         testing::Combine(testing::ValuesIn(pricingGames(Skill::k_poor)),
                                          testing::Values(Language::k_french)),
                         nameOf);

INSTANTIATE_TEST_SUITE_P(
    Rounds, MiddleClicks,
    testing::Combine(
        testing::Values(Visit{.name = "GrandDial", .goal = Goal::k_screen, .screen = k_screenGrandDial},
                        Visit{.name = "BiddersBench", .goal = Goal::k_screen, .screen = k_screenBiddersBench},
                        Visit{.name = "FinalFaceoff", .goal = Goal::k_screen, .screen = k_screenFinalFaceoff},
                        Visit{.name = "TwoPlayers", .goal = Goal::k_multiplayer, .players = 2}),
        testing::Values(Language::k_english, Language::k_french)),
    nameOf);

INSTANTIATE_TEST_SUITE_P(
    Menus, MiddleClicks,
    testing::Combine(testing::Values(Visit{.name = "Hub", .goal = Goal::k_hub},
                                     Visit{.name = "Gallery", .goal = Goal::k_gallery, .seed = 2},
                                     Visit{.name = "Monkey", .goal = Goal::k_show, .skill = Skill::k_monkey}),
                     testing::Values(Language::k_english, Language::k_french)),
    nameOf);
