#pragma once

#include "framework/core/FDebug.h"
#include "framework/files/Bytes.h"

#include <string>

/// Reads the engine's files whole, by their paths. What it reads never comes from an installed directory: a stage's
/// own files and the pictures of a palette swap are read this way, and so is every resource when none is installed.
class AGFileManager {
public:
    /// A failure that names the file when it cannot be read.
    static Bytes open(const std::string& path);

    /// A file in one of the engine's formats. A damaged one is a failure that names it too.
    template <class File>
    static File read(const std::string& path)
    {
        const FDebug::Subject subject(path);
        return File::read(open(path));
    }
};
