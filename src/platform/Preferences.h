#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

/// A few named values that are kept per user, in a text file of "name=value" lines. Any thread may use them.
class Preferences {
public:
    /// With an empty path the values last only as long as the object.
    explicit Preferences(std::string path = {});

    std::optional<std::string> read(const std::string& name) const;
    /// A value that cannot be stored still holds for this run.
    void write(const std::string& name, const std::string& value);

private:
    std::string m_path;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
};

} // namespace platform
