#pragma once

#include "contentc/build/Job.h"
#include "framework/files/FZipArchive.h"

#include <optional>

namespace contentc {

/// A file of a job's output as it is kept: ready for its archive.
struct PackedFile {
    static PackedFile pack(const OutputFile& file);
    OutputFile unpack() const;

    Archive archive = Archive::k_main;
    FZipMember member;
};

using PackedOutput = std::vector<PackedFile>;

/// The outputs of jobs by their keys, one file each in a folder. Threads and processes may share the folder, as a
/// file only ever appears whole. It may be emptied at any time between builds.
class JobCache final {
public:
    /// `tools` stands for what the jobs work with beside their sources and recipes, as `systemTools` tells it: no entry
    /// made with other tools is ever handed back.
    explicit JobCache(std::string folder, std::string tools = {})
        : m_folder(std::move(folder)), m_tools(std::move(tools))
    {
    }

    /// Nothing when the entry is missing or damaged.
    std::optional<PackedOutput> load(const std::string& key) const;
    void store(const std::string& key, const PackedOutput& output) const;
    /// A job's or a whole build's key, as it stands with these tools.
    std::string keyWithTools(const std::string& key) const;

private:
    std::string pathOf(const std::string& key) const
    {
        const std::string entry = keyWithTools(key);
        return m_folder + '/' + entry.substr(0, 2) + '/' + entry;
    }

    std::string m_folder;
    std::string m_tools;
};

/// Writes a file, and the folders that lead to it, under a name of its own and then renames it.
void writeWholeFile(const std::string& path, ByteView content);
/// Leaves a file that already has that content untouched, so that nothing is rebuilt because of it.
void writeIfChanged(const std::string& path, std::string_view content);

} // namespace contentc
