#include "framework/core/FDebug.h"

#include <algorithm>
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
    // An entry and the archive that holds it may each name the other; each is said once, innermost first.
    for (auto subject = subjects.rbegin(); subject != subjects.rend(); ++subject)
        if (!subject->empty() && std::find(subjects.rbegin(), subject, *subject) == subject)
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
