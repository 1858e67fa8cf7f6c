#pragma once

#include "contentc/source/Scope.h"

#include <set>

namespace contentc {

/// The folder `content/` and its source files (".vlv"). Paths are relative to that folder. For one thread only:
/// read sources while planning, and hand a job what it needs.
class Sources final {
public:
    explicit Sources(std::string root);

    /// The expanded lines of a file. It may use the variables and templates of the library.
    Nodes read(const std::string& path, const Scope* library = nullptr);
    /// The same for several files as if they were one.
    Nodes read(const std::vector<std::string>& paths, const Scope* library = nullptr);

    /// The source files of a folder, read once for what they define.
    struct Library {
        Scope scope;
        /// What they say outside their templates.
        Nodes nodes;
    };
    const Library& library(const std::string& folder, const Scope* base = nullptr);

    /// The paths of a folder's files with that ending, or of its folders, sorted. None when there is no such folder.
    std::vector<std::string> files(const std::string& folder, std::string_view ending = ".vlv") const;
    std::vector<std::string> folders(const std::string& folder) const;

    /// The path of a file that a line names: beside that line's file, or else from the root. Fails when there is none.
    std::string resolve(const std::string& name, const Location& where) const;
    /// A file as it is.
    std::string text(const std::string& path) const;
    /// A file's lines as they are written.
    const Nodes& parsed(const std::string& path);

    /// The files that have been read and the folders that have been looked into, or for a folder that does not exist
    /// the nearest that does: what the build must watch to know when to compile again.
    const std::set<std::string>& watched() const { return m_watched; }

private:
    std::string m_root;
    std::map<std::string, Nodes> m_parsed;
    std::map<std::string, Library> m_libraries;
    mutable std::set<std::string> m_watched;
};

} // namespace contentc
