#pragma once

#include <fmt/core.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace contentc {

/// A fault in the sources. `what()` is the whole report: file, line and cause.
class SourceError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A line of a source file and, inside a template, the line that called the template.
struct Location {
    std::shared_ptr<const std::string> file;
    int line = 0;
    std::shared_ptr<const Location> caller;

    /// "file:line".
    std::string text() const;
    /// The line that the author wrote, outside all templates.
    const Location& outermost() const { return caller ? caller->outermost() : *this; }

    template <class... Args>
    [[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) const
    {
        throw SourceError(report(fmt::format(format, std::forward<Args>(args)...)));
    }
    std::string report(std::string_view cause) const;
};

} // namespace contentc
