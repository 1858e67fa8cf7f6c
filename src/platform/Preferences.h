#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// A few named values that are kept per user, in a text file of "name=value" lines. Any thread may use them.
class Preferences {
public:
    /// With an empty path the values last only as long as the object.
    explicit Preferences(std::string path = {});

    std::optional<std::string> read(const std::string& name) const;
    /// A value that cannot be stored still holds for this run.
    void write(const std::string& name, const std::string& value);

    /// Why the file that was there was not read, and the values start empty: none when it was read.
    const std::optional<std::string>& refusal() const { return m_refusal; }

    /// Far more than a few names and values take; a longer file is none of ours, and is not even opened.
    static constexpr std::uintmax_t k_largestFile = 4 << 20;

private:
    std::string m_path;
    std::optional<std::string> m_refusal;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
    /// The file's lines as they were read, so that a write keeps what the game does not read, such as a note, where
    /// it was; each value is written where its name's last line stood, and a new one after them all.
    std::vector<std::string> m_lines;
};

} // namespace platform
