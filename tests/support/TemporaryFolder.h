#pragma once

#include "framework/files/Bytes.h"

#include <string>

/// A folder of its own for one test, removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string path(std::string_view name) const { return m_path + '/' + std::string(name); }

    void write(std::string_view name, ByteView content) const;
    void write(std::string_view name, std::string_view content) const { write(name, asBytes(content)); }
    Bytes read(std::string_view name) const { return readDiskFile(path(name)); }

    /// Runs a shell command in the folder and returns what it printed. Throws if it fails.
    std::string run(const std::string& command) const;

private:
    std::string m_path;
};
