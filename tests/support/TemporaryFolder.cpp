#include "support/TemporaryFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

TemporaryFolder::TemporaryFolder() : m_path(std::filesystem::temp_directory_path() / "valuvio-XXXXXX")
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
