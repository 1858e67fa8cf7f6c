#include "platform/Preferences.h"

#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view k_byteOrderMark = "\xEF\xBB\xBF";

} // namespace

Preferences::Preferences(std::string path) : m_path(std::move(path))
{
    // Only a plain file is read: a pipe would hold the start until something writes to it.
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_path, error))
        return;
    if (const std::uintmax_t size = std::filesystem::file_size(m_path, error); !error && size > k_largestFile) {
        m_refusal =
            m_path + " is too long to be the preferences (" + std::to_string(size) + " bytes): the defaults hold";
        return;
    }
    std::vector<std::uint8_t> bytes;
    try {
        const ReadableFile file(m_path);
        bytes.resize(std::min<std::uint64_t>(file.size(), k_largestFile));
        bytes.resize(file.readAt(0, bytes));
    } catch (const std::system_error& failure) {
        // The player's language and choices are in it: a file that is there and cannot be read is told of.
        m_refusal = m_path + " cannot be read (" + failure.code().message() + "): the defaults hold";
        return;
    }
    std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // As an editor elsewhere may begin a file.
    if (content.starts_with(k_byteOrderMark))
        content.remove_prefix(k_byteOrderMark.size());
    std::istringstream text{std::string(content)};
    for (std::string line; std::getline(text, line);) {
        std::erase(line, '\r');
        if (const std::size_t equals = line.find('='); equals != line.npos)
            m_values[line.substr(0, equals)] = line.substr(equals + 1);
        m_lines.push_back(std::move(line));
    }
}

std::optional<std::string> Preferences::read(const std::string& name) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_values.find(name);
    return found == m_values.end() ? std::nullopt : std::optional(found->second);
}

void Preferences::write(const std::string& name, const std::string& value)
{
    const std::lock_guard lock(m_mutex);
    m_values[name] = value.substr(0, value.find_first_of("\r\n"));
    if (m_path.empty())
        return;

    std::map<std::string, std::size_t> lastLines;
    for (std::size_t index = 0; index < m_lines.size(); ++index)
        if (const std::size_t equals = m_lines[index].find('='); equals != std::string::npos)
            lastLines[m_lines[index].substr(0, equals)] = index;
    std::string text;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const std::string& line = m_lines[index];
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        // A name given twice is read from its last line, which is the one that goes on.
        if (equals == std::string::npos)
            text.append(line).append("\n");
        else if (lastLines.at(key) == index)
            text.append(key).append("=").append(m_values.at(key)).append("\n");
    }
    for (const auto& [key, stored] : m_values)
        if (!lastLines.contains(key))
            text.append(key).append("=").append(stored).append("\n");
    try {
        replaceFile(m_path, std::vector<std::uint8_t>(text.begin(), text.end()));
    } catch (const std::system_error&) { // NOLINT(bugprone-empty-catch)
        // Nothing kept here is worth troubling the player with.
    }
}

} // namespace platform
