#include "contentc/build/SystemTools.h"

#include "contentc/CodeDigest.h"
#include "contentc/sound/Band.h"
#include "contentc/sound/Voices.h"
#include "framework/core/FString.h"
#include "framework/files/FDigest.h"
#include "platform/Process.h"

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace contentc {
namespace {

/// The system's own: a library of this build would change the key at every build.
bool isSystemLibrary(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    // The sanitizers' runtimes make nothing that a job makes, and a sanitized compiler may use the cache that a plain
    // one filled.
    for (const std::string_view sanitizer : {"libasan", "libtsan", "libubsan", "liblsan"}) {
        if (name.starts_with(sanitizer))
            return false;
    }
    return (path.string().starts_with("/usr/") || path.string().starts_with("/lib")) &&
           (name.ends_with(".so") || name.find(".so.") != std::string::npos);
}

/// The libraries that the program is linked with, as the loader finds them. Those that it opens as it runs come and go
/// with what it does, and would make the key depend on when it is taken; they come in the packages of these.
std::set<std::string> linkedLibraries()
{
    std::set<std::string> libraries;
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    // A line is "name => path (address)", or "path (address)" for the loader itself.
    const std::string listing = platform::runProgram({"ldd", program.string()}).value_or("");
    for (const std::string_view line : FString::split(listing, '\n')) {
        const std::size_t start = line.find('/');
        if (start == std::string_view::npos)
            continue;
        const std::string_view path = line.substr(start, line.find(' ', start) - start);
        if (isSystemLibrary(path))
            libraries.emplace(path);
    }
    return libraries;
}

std::set<std::string> fontFiles()
{
    std::set<std::string> files;
    if (!FcInit())
        return files;
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    for (int index = 0; fonts && index < fonts->nfont; ++index) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[index], FC_FILE, 0, &file) == FcResultMatch)
            files.insert(reinterpret_cast<const char*>(file));
    }
    return files;
}

std::string told(const std::string& path)
{
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    if (failure)
        return path + " missing\n";
    const auto changed = std::filesystem::last_write_time(path, failure).time_since_epoch().count();
    return fmt::format("{} {} {}\n", path, size, changed);
}

/// Where the search path finds a program.
std::string findProgram(const std::string& program)
{
    const char* path = std::getenv("PATH");
    for (const std::string_view folder : FString::split(path ? path : "", ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        std::error_code failure;
        const std::filesystem::file_status status = std::filesystem::status(candidate, failure);
        if (std::filesystem::is_regular_file(status) &&
            (status.permissions() & std::filesystem::perms::others_exec) != std::filesystem::perms::none)
            return candidate;
    }
    return program;
}

struct Tools {
    std::string digest;
    std::set<std::string> watched;
};

Tools gather()
{
    FDigest digest;
    digest.add(VALUVIO_CODE_DIGEST);
    std::set<std::string> files;
    for (const char* program : {k_englishSynthesiser, k_frenchSynthesiser}) {
        // What a program says of its version, where it says it and succeeds, and the program's own file.
        digest.add(platform::runProgram({program, "--version"}).value_or(""));
        files.insert(findProgram(program));
    }
    files.merge(linkedLibraries());
    files.merge(fontFiles());
    files.insert(k_soundFont);
    for (const std::string& file : files)
        digest.add(told(file));

    // A font put in a folder of its own is found by fontconfig without a change to any file above.
    std::set<std::string> watched = files;
    if (FcStrList* folders = FcConfigGetFontDirs(nullptr)) {
        while (const FcChar8* folder = FcStrListNext(folders))
            watched.insert(reinterpret_cast<const char*>(folder));
        FcStrListDone(folders);
    }
    std::erase_if(watched, [](const std::string& path) { return !std::filesystem::exists(path); });
    return {hexDigits(digest.final()), std::move(watched)};
}

const Tools& tools()
{
    static const Tools tools = gather();
    return tools;
}

} // namespace

const std::string& systemTools()
{
    return tools().digest;
}

const std::set<std::string>& systemToolFiles()
{
    return tools().watched;
}

} // namespace contentc
