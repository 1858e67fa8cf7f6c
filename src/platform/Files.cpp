#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace platform {
namespace {

void require(bool succeeded, const std::string& path)
{
    if (!succeeded)
        throw std::system_error(errno, std::generic_category(), path);
}

std::filesystem::path folderOf(const std::string& path)
{
    return std::filesystem::absolute(path).parent_path();
}

/// Waits until the names in the folder are on the disk. Not every file system can sync a folder, and what was done in
/// it has happened either way.
void syncFolder(const std::filesystem::path& folder)
{
    if (const Descriptor descriptor(open(folder.c_str(), O_RDONLY | O_CLOEXEC)); descriptor)
        fsync(descriptor.get());
}

/// Makes the folder and those that lead to it. A folder made is only there for good once the folder that holds it is
/// on the disk as well: until then, a power cut may take it with every file synced in it.
void makeFolders(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path at = folder; at.has_relative_path() && !std::filesystem::exists(at);
         at = at.parent_path())
        missing.push_back(at);
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        std::filesystem::create_directory(*made);
        syncFolder(made->parent_path());
    }
}

} // namespace

ReadableFile::ReadableFile(const std::string& path)
    : m_path(path), m_descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    struct stat status {};
    require(m_descriptor && fstat(m_descriptor.get(), &status) == 0, path);
    if (S_ISDIR(status.st_mode))
        throw std::system_error(std::make_error_code(std::errc::is_a_directory), path);
    m_size = static_cast<std::uint64_t>(status.st_size);
}

std::size_t ReadableFile::readAt(std::uint64_t offset, std::span<std::uint8_t> target) const
{
    std::size_t done = 0;
    while (done < target.size()) {
        const ssize_t count =
            pread(m_descriptor.get(), &target[done], target.size() - done, static_cast<off_t>(offset + done));
        if (count == 0)
            break;
        require(count > 0 || errno == EINTR, m_path);
        done += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
    }
    return done;
}

namespace {

/// Writes as writeAndSync does. With `mode`, the file is given those permissions before it holds anything.
void writeAndSyncAs(const std::string& path, std::span<const std::uint8_t> content, std::optional<mode_t> mode)
{
    makeFolders(folderOf(path));
    const Descriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode ? 0600 : 0666));
    require(bool(file), path);
    // A file system that keeps no permissions, as FAT on a stick, may refuse to change them. The file is written all
    // the same, with what it was made with: no more than its owner may read.
    if (mode)
        fchmod(file.get(), *mode);
    while (!content.empty()) {
        const ssize_t count = write(file.get(), content.data(), content.size());
        require(count > 0 || errno == EINTR, path);
        content = content.subspan(static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    }
    require(fsync(file.get()) == 0, path);
}

/// The permissions of the plain file at `path`, if there is one.
std::optional<mode_t> permissionsOf(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return status.st_mode & 0777;
}

/// Where the link at `path` leads, when it is a link and leads to a plain file. The user may keep a file elsewhere, in
/// a folder that is copied to other machines say, and link to it: writing over the link would leave the file old.
std::optional<std::string> linkedFileOf(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)) ||
        !std::filesystem::is_regular_file(std::filesystem::status(path, error)))
        return {};
    auto target = std::filesystem::canonical(path, error);
    if (error)
        return {};
    return target.string();
}

} // namespace

void writeAndSync(const std::string& path, std::span<const std::uint8_t> content)
{
    writeAndSyncAs(path, content, std::nullopt);
}

void renameAndSync(const std::string& from, const std::string& to)
{
    std::filesystem::rename(from, to);
    syncFolder(folderOf(to));
}

void replaceFile(const std::string& path, std::span<const std::uint8_t> content, const std::string& likePath)
{
    static std::atomic<unsigned> serial = 0;
    const std::string target = linkedFileOf(path).value_or(path);
    const std::string draft = target + '.' + std::to_string(getpid()) + '-' + std::to_string(serial++) + ".tmp";
    // A file that its owner has made private stays so when it is replaced, whatever the program's umask, and so does
    // a copy of it: a copy is never more open than the file that it copies.
    std::optional<mode_t> permissions = permissionsOf(target);
    if (const auto like = likePath.empty() ? std::nullopt : permissionsOf(likePath))
        permissions = permissions ? *permissions & *like : *like;
    try {
        writeAndSyncAs(draft, content, permissions);
        renameAndSync(draft, target);
    } catch (...) {
        unlink(draft.c_str());
        throw;
    }
}

} // namespace platform
