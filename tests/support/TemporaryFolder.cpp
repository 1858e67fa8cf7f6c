#include "support/TemporaryFolder.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::string_view k_prefix = "valuvio-";

/// A run that is killed cannot remove its folder, so the next one removes the folders of runs that are gone. Each
/// folder's name holds the number of the process that made it.
void removeLeftovers(const std::filesystem::path& temporary)
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(temporary, ignored)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(k_prefix))
            continue;
        const char* const first = name.data() + k_prefix.size();
        const char* const last = name.data() + name.size();
        pid_t owner = 0;
        const auto [end, error] = std::from_chars(first, last, owner);
        const bool isNamed = error == std::errc() && end != first && end != last && *end == '-' && owner > 0;
        if (isNamed && kill(owner, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

std::string makeFolderName()
{
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    removeLeftovers(temporary);
    return (temporary / (std::string(k_prefix) + std::to_string(getpid()) + "-XXXXXX")).string();
}

} // namespace

TemporaryFolder::TemporaryFolder() : m_path(makeFolderName())
{
    if (!mkdtemp(m_path.data()))
        throw std::runtime_error("Cannot make " + m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TemporaryFolder::write(std::string_view name, ByteView content) const
{
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << asText(content);
}

std::string TemporaryFolder::run(const std::string& command) const
{
    std::FILE* pipe = popen(("cd '" + m_path + "' && {\n" + command + "\n} 2>&1").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("Cannot run " + command);
    std::string output;
    for (int character; (character = std::fgetc(pipe)) != EOF;)
        output += static_cast<char>(character);
    if (pclose(pipe) != 0)
        throw std::runtime_error(command + " failed:\n" + output);
    return output;
}
