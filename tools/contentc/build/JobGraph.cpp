#include "contentc/build/JobGraph.h"

#include "framework/core/FDebug.h"
#include "framework/files/FDigest.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace contentc {

/// Runs the graph in waves: a job waits only for jobs of earlier waves.
class JobGraph::Runner {
public:
    Runner(const std::vector<Entry>& entries, const JobCache& cache, const RunOptions& options)
        : m_entries(entries), m_cache(cache), m_options(options), m_outputs(entries.size())
    {
    }

    PackedOutput run()
    {
        std::vector<std::size_t> all(m_entries.size());
        std::ranges::generate(all, [index = std::size_t{0}]() mutable { return index++; });
        inParallel(all, [this](std::size_t index) { m_outputs[index] = m_cache.load(m_entries[index].key); });

        std::map<int, std::vector<std::size_t>> waves;
        for (const std::size_t index : all) {
            if (!m_outputs[index]) {
                waves[m_entries[index].depth].push_back(index);
                ++m_total;
            }
        }
        for (const auto& [depth, wave] : waves)
            inParallel(wave, [this](std::size_t index) { runJob(index); });
        return collect();
    }

private:
    void inParallel(const std::vector<std::size_t>& indices, const std::function<void(std::size_t)>& action)
    {
        std::atomic<std::size_t> next = 0;
        std::vector<std::jthread> threads;
        while (threads.size() < std::min<std::size_t>(std::max(m_options.threads, 1u), indices.size())) {
            threads.emplace_back([&] {
                for (std::size_t turn; (turn = next++) < indices.size();)
                    guarded(indices[turn], action);
            });
        }
    }

    void guarded(std::size_t index, const std::function<void(std::size_t)>& action)
    {
        const Job& job = m_entries[index].job;
        std::string report;
        try {
            return action(index);
        } catch (const SourceError& error) {
            report = error.what();
        } catch (const FDebug::LoomcraftException& error) {
            report = job.where.report(job.name + ": " + error.cause());
        } catch (const std::exception& error) {
            report = job.where.report(job.name + ": " + error.what());
        }
        const std::scoped_lock lock(m_mutex);
        m_reports.insert(report);
    }

    void runJob(std::size_t index)
    {
        const Entry& entry = m_entries[index];
        std::vector<Output> earlier;
        for (const JobId id : entry.job.after) {
            const std::optional<PackedOutput>& output = m_outputs[static_cast<std::size_t>(id)];
            if (!output)
                return; // Its failure is reported.
            std::ranges::transform(*output, std::back_inserter(earlier.emplace_back()), &PackedFile::unpack);
        }
        PackedOutput output;
        std::ranges::transform(entry.job.run(earlier), std::back_inserter(output), PackedFile::pack);
        m_cache.store(entry.key, output);
        m_outputs[index] = std::move(output);

        const std::scoped_lock lock(m_mutex);
        if (m_options.progress)
            m_options.progress(++m_done, m_total, entry.job.name);
    }

    PackedOutput collect()
    {
        PackedOutput files;
        std::set<std::pair<Archive, std::string>> names;
        for (std::size_t index = 0; index < m_outputs.size(); ++index) {
            for (PackedFile& file : std::move(m_outputs[index]).value_or(PackedOutput{})) {
                if (file.archive == Archive::k_none)
                    continue;
                if (!names.emplace(file.archive, file.member.name).second)
                    m_reports.insert(m_entries[index].job.where.report("'" + file.member.name + "' is made twice"));
                files.push_back(std::move(file));
            }
        }
        std::string reports;
        for (const std::string& report : m_reports)
            reports += (reports.empty() ? "" : "\n") + report;
        if (!reports.empty())
            throw SourceError(reports);
        return files;
    }

    const std::vector<Entry>& m_entries;
    const JobCache& m_cache;
    const RunOptions& m_options;
    std::vector<std::optional<PackedOutput>> m_outputs;
    std::mutex m_mutex;
    std::set<std::string> m_reports;
    std::size_t m_done = 0;
    std::size_t m_total = 0;
};

JobId JobGraph::add(Job job)
{
    FDigest digest;
    const auto addPiece = [&](const std::string& piece) { digest.add(std::to_string(piece.size()) + ':').add(piece); };
    addPiece(job.name);
    addPiece(job.recipe);
    std::ranges::for_each(job.inputs, addPiece);
    job.inputs = {};
    int depth = 0;
    for (const JobId id : job.after) {
        const Entry& earlier = m_entries.at(static_cast<std::size_t>(id));
        addPiece(earlier.key);
        depth = std::max(depth, earlier.depth + 1);
    }

    const auto [found, isNew] = m_idsByKey.emplace(hexDigits(digest.final()), JobId{m_entries.size()});
    if (isNew)
        m_entries.push_back({std::move(job), found->first, depth});
    return found->second;
}

void JobGraph::addFile(OutputFile file, const Location& where)
{
    Job job{.name = file.name,
            .recipe = "file 1",
            .inputs = {std::string(asText(file.content)), std::to_string(static_cast<int>(file.archive))},
            .where = where};
    job.run = [file = std::move(file)](const auto&) { return Output{file}; };
    add(std::move(job));
}

std::string JobGraph::key() const
{
    FDigest digest;
    for (const Entry& entry : m_entries)
        digest.add(entry.key);
    return hexDigits(digest.final());
}

PackedOutput JobGraph::run(const JobCache& cache, const RunOptions& options) const
{
    return Runner(m_entries, cache, options).run();
}

} // namespace contentc
