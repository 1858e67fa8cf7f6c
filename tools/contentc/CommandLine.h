#pragma once

#include "contentc/build/JobGraph.h"

#include <span>

namespace contentc {

/// The `--name value` pairs and `--name` flags that a content tool is started with, and what all these tools make of
/// them.
class CommandLine final {
public:
    /// Fails on a name that is not among `names` (space-separated), "content", "cache" or "threads".
    CommandLine(std::span<const char* const> arguments, std::string_view names);

    bool has(const std::string& name) const { return m_values.contains(name); }
    std::string value(const std::string& name, std::string_view fallback = {}) const;
    /// The items of a value, which commas separate.
    std::vector<std::string> list(const std::string& name) const;
    /// The value as a whole number, none when the option is not given. Fails on anything else.
    std::optional<int> number(const std::string& name) const;
    /// The items of a value as whole numbers.
    std::vector<int> numbers(const std::string& name) const;
    /// The value, which must be one of `choices` (space-separated) when the option is given.
    std::string choice(const std::string& name, std::string_view choices, std::string_view fallback) const;

    /// --content, else the sources that the tool was built from.
    std::string contentFolder() const;
    /// --cache, else $VALUVIO_CONTENT_CACHE, else a folder of the build.
    JobCache cache() const;
    /// --threads, at least 1, else all cores; progress goes to the standard output.
    JobGraph::RunOptions runOptions() const;

private:
    std::map<std::string, std::string> m_values;
};

/// Runs a tool's work, and turns what it throws into a report and an exit code.
int runTool(const std::function<void()>& work);

} // namespace contentc
