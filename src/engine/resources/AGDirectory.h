#pragma once

#include "engine/formats/DirectoryFile.h"

#include <string>

/// An open ".dir" file. While it lives it is installed: every resource that its thread loads comes from it, and must
/// be in it. Other threads go on reading single files.
class AGDirectory {
public:
    /// The path includes the resource manager's base path.
    explicit AGDirectory(std::string path);
    ~AGDirectory();
    AGDirectory(const AGDirectory&) = delete;
    AGDirectory& operator=(const AGDirectory&) = delete;

    /// Puts another ".dir" file in the place of its own, and stays installed. When that cannot be read it is
    /// left with no entries.
    void open(std::string path);

    /// The calling thread's newest; null when it has none.
    static const AGDirectory* installed();

    /// A failure when there is no such entry.
    ByteView openEntry(std::string_view name) const;

private:
    std::string m_path;
    DirectoryFile m_file;
    const AGDirectory* m_previous;
};
