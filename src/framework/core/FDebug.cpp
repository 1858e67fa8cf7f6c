#include "framework/core/FDebug.h"

#include <algorithm>
#include <vector>

namespace FDebug {
namespace {

thread_local std::vector<std::string> subjects;

} // namespace

LoomcraftException::LoomcraftException(const std::string& report, std::string cause, std::string forPlayer)
    : std::runtime_error(report), m_cause(std::move(cause)), m_forPlayer(std::move(forPlayer))
{
}

void Failure::raiseText(std::string cause) const
{
    std::string report = m_heading.empty() ? cause : fmt::format("{}\n\n{}", m_heading, cause);
    // A failure without a heading is the program's own fault, and its cause means nothing to a player.
    std::string forPlayer(m_heading.empty() ? FMessageTable::text(FMessage::k_systemError) : m_heading);
    const std::string_view in = FMessageTable::language() == Language::k_french ? "dans" : "in";
    // An entry and the archive that holds it may each name the other; each is said once, innermost first.
    bool first = true;
    for (auto subject = subjects.rbegin(); subject != subjects.rend(); ++subject) {
        if (subject->empty() || std::find(subjects.rbegin(), subject, *subject) != subject)
            continue;
        report += fmt::format("\n  in {}", *subject);
        forPlayer += first ? fmt::format("\n\n{}", *subject) : fmt::format("\n{} {}", in, *subject);
        first = false;
    }

    std::string_view file = m_where.file;
    while (file.starts_with("../"))
        file.remove_prefix(3);
    throw LoomcraftException(fmt::format("{}\n\n{} ({})", report, file, m_where.line), std::move(cause),
                             std::move(forPlayer));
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
