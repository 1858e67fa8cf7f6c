#pragma once

#include "contentc/build/JobCache.h"

#include <map>

namespace contentc {

/// All the work of one build. Compilers add their jobs; `run` then does those that the cache lacks, on all cores.
class JobGraph final {
public:
    /// A job that is the same as an earlier one is not added again.
    JobId add(Job job);
    /// For a file that takes no time to make.
    void addFile(OutputFile file, const Location& where = {});

    /// Changes whenever the output of any job would.
    std::string key() const;

    struct RunOptions {
        unsigned threads = 1;
        /// Told of each job that had to run, by one thread at a time.
        std::function<void(std::size_t done, std::size_t total, const std::string& name)> progress;
    };
    /// The output of all jobs, in the order of their adding. Goes on after a failure, to throw one SourceError for all.
    PackedOutput run(const JobCache& cache, const RunOptions& options) const;

private:
    struct Entry {
        Job job;
        std::string key;
        /// The length of the longest chain of jobs that it waits for.
        int depth = 0;
    };
    class Runner;

    std::vector<Entry> m_entries;
    std::map<std::string, JobId> m_idsByKey;
};

} // namespace contentc
