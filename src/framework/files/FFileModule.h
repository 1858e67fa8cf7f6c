#pragma once

#include "framework/core/FMessageTable.h"
#include "framework/core/FModule.h"
#include "framework/files/FFileEntry.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

/// Finds the game's files by name, whatever their case or the direction of their slashes. What is mounted later
/// lies over what was mounted earlier. A name that tries to climb out of the data is a failure. Any thread may ask.
class FFileModule final : public FModule {
public:
    /// Starts with no files.
    FFileModule();
    /// At start, mounts the product's main archive, then that of the language, then the patch archives.
    explicit FFileModule(Language language);

    void mountArchive(const std::string& path);
    void mount(const FFileHandle& file);

    /// Null when there is no such file.
    FFileHandle findFile(std::string_view name) const;
    /// The files whose whole name fits a pattern in which '*' stands for any characters, in order of name.
    std::vector<FFileHandle> findFiles(std::string_view pattern) const;

    /// These fail when there is no such file.
    FFileHandle getFile(std::string_view name) const;
    FStreamHandle openFile(std::string_view name) const { return getFile(name)->open(); }
    Bytes readFile(std::string_view name) const { return openFile(name)->readAll(); }

    /// False for a name that is absolute or has ".." among its folders.
    static bool staysInsideData(std::string_view name);

private:
    void startHook() override;

    std::optional<Language> m_language;
    mutable std::mutex m_mutex;
    std::map<std::string, FFileHandle> m_files;
};
