#pragma once

#include "contentc/source/Location.h"
#include "framework/core/FMessageTable.h"
#include "framework/files/Bytes.h"

#include <functional>
#include <vector>

namespace contentc {

/// Where a file goes. The game mounts its language's archive over the main one, so both may use the same name.
enum class Archive {
    k_main,
    k_english,
    k_french,
    /// Into no archive: a result for the jobs that come after.
    k_none,
};

constexpr Archive archiveOf(Language language)
{
    return language == Language::k_french ? Archive::k_french : Archive::k_english;
}

struct OutputFile {
    std::string name;
    Bytes content;
    Archive archive = Archive::k_main;
};

using Output = std::vector<OutputFile>;

enum class JobId : std::size_t {};

/// One piece of slow work. It runs on any thread, and not at all when the cache holds the output of a job with the
/// same name, recipe and inputs, which came after the same jobs.
struct Job {
    /// Shown as progress. Usually the name of the file that it makes.
    std::string name;
    /// The kind of job and its version, such as "picture 3". Raise the number when the code makes other bytes.
    std::string recipe;
    /// Everything else that the output depends on, names of its files included.
    std::vector<std::string> inputs;
    /// Blamed for whatever the job throws, unless that is a SourceError.
    Location where;
    /// `run` is given the output of these, in this order.
    std::vector<JobId> after;
    std::function<Output(const std::vector<Output>& earlier)> run;
};

} // namespace contentc
