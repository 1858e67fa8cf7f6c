#include "framework/core/FDebug.h"

#include <vector>

namespace FDebug {
namespace {

thread_local std::vector<std::string> subjects;

} // namespace

LoomcraftException::LoomcraftException(const std::string& report, std::string cause)
    : std::runtime_error(report), m_cause(std::move(cause))
{
}

void Failure::raiseText(std::string cause) const
{
    std::string report = m_heading.empty() ? cause : fmt::format("{}\n\n{}", m_heading, cause);
    std::string_view previous;
    for (auto subject = subjects.rbegin(); subject != subjects.rend(); previous = *subject++)
        if (!subject->empty() && *subject != previous)
            report += fmt::format("\n  in {}", *subject);

    std::string_view file = m_where.file;
    while (file.starts_with("../"))
        file.remove_prefix(3);
    throw LoomcraftException(fmt::format("{}\n\n{} ({})", report, file, m_where.line), std::move(cause));
}

Subject::Subject(std::string name)
{
    subjects.push_back(std::move(name));
}

Subject::~Subject()
{
    subjects.pop_back();
}

} // namespace FDebug
