#pragma once

#include "framework/core/FMessageTable.h"

#include <fmt/core.h>

#include <stdexcept>
#include <string>

/// Failures. Raising one throws; when it reaches the top of a thread it is reported once and the program ends with
/// exit code 1. Code that can go on without what failed (a save file, a server's reply) catches it.
///
///     FDebug::Failure(FMessage::k_fileCorrupted).raise("version ({}) == {}", version, k_version);
///     FDebug::checkFile(count <= reader.remaining(), "count exceeds the file");
namespace FDebug {

/// `what()` is the whole report, in UTF-8: heading, cause, what was being worked on, and where it was raised.
class LoomcraftException : public std::runtime_error {
public:
    LoomcraftException(const std::string& report, std::string cause, std::string forPlayer = {});
    /// The cause alone.
    const std::string& cause() const { return m_cause; }
    /// What failed, in which file, and what to do, without the detail that `what` keeps for the log.
    const std::string& forPlayer() const { return m_forPlayer; }

private:
    std::string m_cause;
    std::string m_forPlayer;
};

struct SourceLocation {
    explicit SourceLocation(const char* sourceFile = __builtin_FILE(), int sourceLine = __builtin_LINE())
        : file(sourceFile), line(sourceLine)
    {
    }
    const char* file;
    int line;
};

class Failure {
public:
    explicit Failure(SourceLocation where = SourceLocation()) : m_where(where) {}
    explicit Failure(FMessage heading, SourceLocation where = SourceLocation())
        : m_heading(FMessageTable::text(heading)), m_where(where)
    {
    }

    template <class... Args>
    [[noreturn]] void raise(fmt::format_string<Args...> format, Args&&... args) const
    {
        raiseText(fmt::format(format, std::forward<Args>(args)...));
    }
    [[noreturn]] void raiseText(std::string cause) const;

private:
    std::string_view m_heading;
    SourceLocation m_where;
};

/// A failure under the file-corrupted heading.
inline Failure corruptedFile(SourceLocation where = SourceLocation())
{
    return Failure(FMessage::k_fileCorrupted, where);
}

/// While it lives, failures on this thread say what was being worked on, such as the name of a file.
class Subject {
public:
    explicit Subject(std::string name);
    ~Subject();
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
};

/// For what the program itself must keep true.
inline void check(bool condition, const char* cause, SourceLocation where = SourceLocation())
{
    if (!condition)
        Failure(where).raiseText(cause);
}

/// For what a file must keep true.
inline void checkFile(bool condition, const char* cause, SourceLocation where = SourceLocation())
{
    if (!condition)
        Failure(FMessage::k_fileCorrupted, where).raiseText(cause);
}

} // namespace FDebug
