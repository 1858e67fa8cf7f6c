#include "robot/RobotOptions.h"

#include "framework/core/FDebug.h"
#include "framework/core/FString.h"

#include <algorithm>
#include <map>

namespace {

[[noreturn]] void refuse(std::string_view word)
{
    FDebug::Failure().raise("Cannot make sense of \"{}\". Usage:\n{}", word, RobotOptions::k_usage);
}

template <class Value>
Value choose(const std::string& word, const std::map<std::string, Value>& choices)
{
    if (!choices.contains(word))
        refuse(word);
    return choices.at(word);
}

template <class Number>
Number numberIn(const std::string& word)
{
    const auto number = FString::parse<Number>(word);
    if (!number)
        refuse(word);
    return *number;
}

/// A count of shows or runs: none would end before the first and still be reported as played.
int countIn(const std::string& word)
{
    const int count = numberIn<int>(word);
    if (count < 1)
        refuse(word);
    return count;
}

void parseGoal(RobotOptions& options, const std::string& word)
{
    if (word.starts_with("multi")) {
        options.goal = Goal::k_multiplayer;
        options.players = choose<std::size_t>(word, {{"multi2", 2}, {"multi3", 3}, {"multi4", 4}});
    } else if (const auto id = FString::parse<int>(word)) {
        options.goal = Goal::k_screen;
        options.screen = static_cast<ScreenId>(*id);
    } else {
        options.goal = choose<Goal>(
            word,
            {{"hub", Goal::k_hub}, {"season", Goal::k_season}, {"show", Goal::k_show}, {"gallery", Goal::k_gallery}});
    }
}

} // namespace

RobotOptions RobotOptions::parse(std::span<const std::string> arguments)
{
    RobotOptions options;
    if (std::ranges::any_of(arguments, [](const std::string& word) { return word == "--help" || word == "-h"; })) {
        options.help = true;
        return options;
    }
    for (auto argument = arguments.begin(); argument != arguments.end();) {
        const std::string& name = *argument++;
        if (name == "--log" || name == "--threads") {
            (name == "--log" ? options.log : options.threads) = true;
            continue;
        }
        if (argument == arguments.end())
            refuse(name);
        const std::string& value = *argument++;
        if (name == "--play")
            parseGoal(options, value);
        else if (name == "--skill")
            options.skill = choose<Skill>(
                value, {{"perfect", Skill::k_perfect}, {"poor", Skill::k_poor}, {"monkey", Skill::k_monkey}});
        else if (name == "--lang")
            options.language = choose<Language>(value, {{"en", Language::k_english}, {"fr", Language::k_french}});
        else if (name == "--seed")
            options.seed = numberIn<std::uint32_t>(value);
        else if (name == "--shows")
            options.shows = countIn(value);
        else if (name == "--repeat")
            options.repeat = countIn(value);
        else if (name == "--home")
            options.home = value;
        else if (name == "--shots")
            options.shots = value;
        else if (name == "--mix")
            options.mix = value;
        else
            refuse(name);
    }
    return options;
}
