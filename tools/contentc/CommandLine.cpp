#include "contentc/CommandLine.h"

#include "contentc/build/SystemTools.h"
#include "contentc/source/Node.h"
#include "framework/core/FString.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace contentc {

CommandLine::CommandLine(std::span<const char* const> arguments, std::string_view names)
{
    const std::string known = fmt::format("{} content cache threads", names);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = arguments[i];
        if (!name.starts_with("--") || !listHolds(known, name.substr(2)))
            Location().fail("cannot use '{}': give --NAME VALUE, with these names: {}", name, known);
        const bool hasValue = i + 1 < arguments.size() && !std::string_view(arguments[i + 1]).starts_with("--");
        m_values[std::string(name.substr(2))] = hasValue ? arguments[++i] : "";
    }
}

std::string CommandLine::value(const std::string& name, std::string_view fallback) const
{
    return has(name) ? m_values.at(name) : std::string(fallback);
}

std::vector<std::string> CommandLine::list(const std::string& name) const
{
    const std::string whole = value(name);
    const std::vector<std::string_view> items = FString::split(whole, ',');
    return {items.begin(), items.end()};
}

std::optional<int> CommandLine::number(const std::string& name) const
{
    if (!has(name))
        return std::nullopt;
    const std::optional<int> number = FString::parse<int>(value(name));
    if (!number)
        Location().fail("--{} takes a whole number, not '{}'", name, value(name));
    return number;
}

std::vector<int> CommandLine::numbers(const std::string& name) const
{
    std::vector<int> numbers;
    for (const std::string& item : list(name)) {
        const std::optional<int> number = FString::parse<int>(item);
        if (!number)
            Location().fail("--{} takes whole numbers, not '{}'", name, item);
        numbers.push_back(*number);
    }
    return numbers;
}

std::string CommandLine::choice(const std::string& name, std::string_view choices, std::string_view fallback) const
{
    if (has(name) && !listHolds(choices, value(name)))
        Location().fail("--{} takes one of: {}; not '{}'", name, choices, value(name));
    return value(name, fallback);
}

std::string CommandLine::contentFolder() const
{
    return value("content", VALUVIO_CONTENT_FOLDER);
}

JobCache CommandLine::cache() const
{
    const char* shared = std::getenv("VALUVIO_CONTENT_CACHE");
    return JobCache(value("cache", shared && *shared ? shared : VALUVIO_CACHE_FOLDER), systemTools());
}

JobGraph::RunOptions CommandLine::runOptions() const
{
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::seconds k_progressPeriod{2};
    const std::optional<int> threads = number("threads");
    if (threads && *threads < 1)
        Location().fail("--threads takes a number from 1 up, not {}", *threads);
    return {.threads = threads ? static_cast<unsigned>(*threads) : std::thread::hardware_concurrency(),
            .progress = [=, last = Clock::now()](std::size_t done, std::size_t total, const std::string& name) mutable {
                if (done < total && Clock::now() - last < k_progressPeriod)
                    return;
                last = Clock::now();
                fmt::print("content: {} of {} jobs done ({})\n", done, total, name);
                std::fflush(stdout);
            }};
}

int runTool(const std::function<void()>& work)
{
    try {
        work();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}

} // namespace contentc
