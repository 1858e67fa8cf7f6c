#include "game/model/storage/CheckedFile.h"

#include "framework/files/FDigest.h"
#include "game/model/GameLog.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <map>

namespace {

/// They are part of the file format: changing either makes every existing file fail.
constexpr std::string_view k_checksumPrefix = "Thirty birds sat down to name a sum";
constexpr std::string_view k_checksumSuffix = "and not one of them went over it";
static_assert(k_checksumPrefix.size() == 35 && k_checksumSuffix.size() == 32);

FDigest::Value checksumOf(std::string_view text)
{
    return FDigest().add(k_checksumPrefix).add(text).add(k_checksumSuffix).final();
}

/// Far more than a full roster or the settings take; anything longer is damaged, and is never read whole.
constexpr std::uintmax_t k_largestFile = 4 << 20;

/// Whether something that is not a plain file stands at `path`: a folder, a pipe, or a link that leads nowhere.
bool isObstacle(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (std::filesystem::is_regular_file(status))
        return false;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::string folderOf(const std::string& stem)
{
    return std::filesystem::path(stem).parent_path().string();
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path.empty() ? "." : path, error);
}

bool isThere(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

/// The content of a plain file: none when there is none, or when it is far too long to be ours. One that is there but
/// cannot be opened or read is noted in `unreadable`, if given, and none too.
std::optional<std::string> readIfThere(const std::string& path,
                                       std::optional<CheckedFile::Unreadable>* unreadable = nullptr)
{
    // Only a plain file is opened: a pipe would wait for a writer for ever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    if (const std::uintmax_t size = std::filesystem::file_size(path, error); error || size > k_largestFile) {
        if (!error)
            gameLog.write("{} is too long to be one of ours ({} bytes)", path, size);
        return {};
    }
    std::error_code cause;
    auto bytes = readDiskFile(path, cause);
    if (!bytes) {
        gameLog.write("{} cannot be read: {}", path, cause.message());
        if (unreadable && !*unreadable)
            *unreadable = CheckedFile::Unreadable{path, cause};
        return {};
    }
    return std::string(asText(*bytes));
}

std::optional<std::string> readVerified(const std::string& stem,
                                        std::optional<CheckedFile::Unreadable>* unreadable = nullptr)
{
    auto text = readIfThere(stem + ".xml", unreadable);
    if (!text)
        return {};
    const auto stored = readIfThere(stem + ".crc", unreadable);
    if (!stored && unreadable && *unreadable && (*unreadable)->path == stem + ".crc")
        return {};
    const FDigest::Value checksum = checksumOf(*text);
    if (stored == asText(checksum)) {
        gameLog.write("CheckSum OK!");
        return text;
    }
    gameLog.writeLine(!stored                             ? "Error Verifying Checksum: checksum file not found!"
                      : stored->size() != checksum.size() ? "CheckSum Length Mismatched!"
                                                          : "CheckSum Mismatched!");
    return {};
}

/// The content of the plain file that the link at `path` leads to: none when `path` is no link, or leads to no file of
/// ours.
std::optional<std::string> linkedContent(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
        return {};
    return readIfThere(path);
}

/// How many files that could not be used are kept for a look, the newest ones.
constexpr std::size_t k_damagedKept = 3;

/// Calls `visit` with each file beside the stem whose name is the stem's followed by `infix`, and the rest of its name.
template <class Visit>
void forEachBeside(const std::string& stem, std::string_view infix, Visit visit)
{
    namespace fs = std::filesystem;
    const fs::path stemPath(stem);
    const std::string prefix = stemPath.filename().string() + std::string(infix);
    std::error_code error;
    for (fs::directory_iterator entry(stemPath.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(prefix))
            visit(entry->path(), std::string_view(name).substr(prefix.size()));
    }
}

using CopyNumber = std::uint64_t;

/// "<stem>.damaged<n>", which its ".xml" and ".crc" follow.
std::string damagedStem(const std::string& stem, CopyNumber number)
{
    return fmt::format("{}.damaged{}", stem, number);
}

/// The number n of each "<stem>.damaged<n>.xml" or ".crc" beside the stem, with the files that carry it. Ours are
/// numbered from 1.
std::map<CopyNumber, std::vector<std::filesystem::path>> damagedCopies(const std::string& stem)
{
    std::map<CopyNumber, std::vector<std::filesystem::path>> copies;
    forEachBeside(stem, ".damaged", [&copies](const std::filesystem::path& path, std::string_view rest) {
        CopyNumber number = 0;
        const auto [next, failure] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        const std::string_view extension(next, rest.data() + rest.size());
        if (failure == std::errc() && number > 0 && (extension == ".xml" || extension == ".crc"))
            copies[number].push_back(path);
    });
    return copies;
}

/// The number for the next damaged copy, above all the others. Should the numbers run out, the copies kept are
/// numbered again from 1, oldest first.
CopyNumber nextDamagedNumber(const std::string& stem)
{
    const auto copies = damagedCopies(stem);
    if (copies.empty())
        return 1;
    if (copies.rbegin()->first < std::numeric_limits<CopyNumber>::max())
        return copies.rbegin()->first + 1;
    CopyNumber number = 0;
    for (const auto& [old, paths] : copies) {
        ++number; // Never above `old`, and every copy below it has moved lower already: the name is free.
        for (const std::filesystem::path& path : paths)
            if (old != number)
                renameDiskFile(path.string(), damagedStem(stem, number) + path.extension().string());
    }
    return number + 1;
}

} // namespace

CheckedFile::CheckedFile(std::string stem, Replace replace)
    : m_stem(std::move(stem)), m_previousStem(m_stem + ".previous"), m_replace(std::move(replace))
{
}

void CheckedFile::replaceOnDisk(const std::string& path, ByteView content, const std::string& likePath)
{
    replaceDiskFile(path, content, likePath);
}

bool CheckedFile::verify() const
{
    return readVerified(m_stem) || readVerified(m_previousStem);
}

bool CheckedFile::readWith(const std::function<void(FXmlSerializer&)>& parse)
{
    m_lastGood.reset();
    m_newestIsGood = false;
    m_foundOnlyDamaged = false;
    m_unreadable.reset();
    m_folderWasThere = isFolder(folderOf(m_stem));
    removeLeftovers();
    // A save cut off between setting a copy aside and pruning the old ones leaves one too many.
    removeOldDamagedCopies();
    for (const std::string& stem : {m_stem, m_previousStem}) {
        auto text = readVerified(stem, &m_unreadable);
        if (!text)
            continue;
        try {
            FXmlSerializer xml(*text, stem + ".xml");
            parse(xml);
            FDebug::checkFile(xml.isGood(), "A value cannot be read");
        } catch (const FDebug::LoomcraftException& failure) {
            gameLog.write("{}.xml cannot be read: {}", stem, failure.cause());
            continue;
        }
        m_lastGood = std::move(text);
        m_newestIsGood = stem == m_stem;
        return true;
    }
    // A file that cannot be opened is not damaged: it may well be whole, and is left for a run that can read it.
    std::error_code error;
    m_foundOnlyDamaged = !m_unreadable && (std::filesystem::exists(m_stem + ".xml", error) ||
                                           std::filesystem::exists(m_previousStem + ".xml", error));
    return false;
}

void CheckedFile::setAsideBoth()
{
    m_lastGood.reset();
    m_newestIsGood = false;
    setAside(m_stem);
    setAside(m_previousStem);
}

void CheckedFile::writeText(const std::string& text)
{
    if (m_unreadable) {
        gameLog.write("{} is not saved: {} could not be read, and nothing is written over it before it can be", path(),
                      m_unreadable->path);
        return;
    }
    if (m_newestIsGood && text == m_lastGood)
        return;
    try {
        // The folder of a home on a stick goes with the stick, and one made in its place would be hidden as soon as
        // the stick is back, with every save made in it: the player is told instead, and can put the stick back.
        if (const std::string folder = folderOf(m_stem); m_folderWasThere && !isFolder(folder))
            throw std::system_error(std::make_error_code(std::errc::no_such_device), folder);
        if (m_newestIsGood) {
            // A folder or a dead link where the previous pair goes would stop every save from now on.
            // When it cannot even be moved, the newest pair is written without a copy rather than not at all.
            bool blocked = false;
            if (isObstacle(m_previousStem + ".xml") || isObstacle(m_previousStem + ".crc")) {
                try {
                    setAside(m_previousStem);
                } catch (const std::system_error& error) {
                    gameLog.write("{} is in the way and stays there: {}", m_previousStem, error.what());
                    blocked = true;
                }
            }
            // The copy is as private as the files that it copies.
            if (!blocked)
                writePair(m_previousStem, *m_lastGood, m_stem);
        } else {
            // The last good content, if there is any, is in the previous pair already.
            setAside(m_stem);
            if (!m_lastGood)
                setAside(m_previousStem);
        }
        m_newestIsGood = false;
        writePair(m_stem, text);
    } catch (const std::system_error& error) {
        m_writeError = error.code();
        FDebug::Failure(FMessage::k_writeFailed).raiseText(error.what());
    }
    m_writeError.clear();
    m_lastGood = text;
    m_newestIsGood = true;
    m_folderWasThere = true;
}

void CheckedFile::writePair(const std::string& stem, const std::string& text, const std::string& likeStem) const
{
    const auto like = [&likeStem](std::string_view extension) {
        return likeStem.empty() ? std::string() : likeStem + std::string(extension);
    };
    m_replace(stem + ".xml", asBytes(text), like(".xml"));
    m_replace(stem + ".crc", checksumOf(text), like(".crc"));
}

void CheckedFile::setAside(const std::string& stem) const
{
    if (!isThere(stem + ".xml") && !isThere(stem + ".crc"))
        return;
    if (m_lastGood && !isObstacle(stem + ".crc") && readIfThere(stem + ".xml") == m_lastGood)
        return;
    if (isKeptAside(stem))
        return;
    // Numbers only grow, so that the highest is always the newest copy.
    const std::string aside = damagedStem(m_stem, nextDamagedNumber(m_stem));
    for (const char* extension : {".xml", ".crc"})
        if (isThere(stem + extension))
            setAsideFile(stem + extension, aside + extension);
    gameLog.write("{}.xml is set aside as {}.xml", stem, aside);
    removeOldDamagedCopies();
}

void CheckedFile::setAsideFile(const std::string& path, const std::string& aside) const
{
    // The player's link stays, and the next save goes where it leads: moved, it would leave the file that the player
    // keeps elsewhere damaged, and the save a plain file in its place. Only the content is set aside.
    if (const auto linked = linkedContent(path)) {
        m_replace(aside, asBytes(*linked), path);
        return;
    }
    renameDiskFile(path, aside);
}

bool CheckedFile::isKeptAside(const std::string& stem) const
{
    // A link is still there once its content is set aside, until a save goes through it: the same content is not
    // copied again at every read and every save, where it would push the other copies out.
    std::vector<std::pair<std::string, std::string>> contents;
    for (const char* extension : {".xml", ".crc"}) {
        if (!isThere(stem + extension))
            continue;
        auto linked = linkedContent(stem + extension);
        if (!linked)
            return false;
        contents.emplace_back(extension, std::move(*linked));
    }
    return std::ranges::any_of(damagedCopies(m_stem), [&](const auto& copy) {
        return std::ranges::all_of(contents, [&](const auto& content) {
            return readIfThere(damagedStem(m_stem, copy.first) + content.first) == content.second;
        });
    });
}

void CheckedFile::removeOldDamagedCopies() const
{
    auto copies = damagedCopies(m_stem);
    while (copies.size() > k_damagedKept) {
        for (const auto& path : copies.begin()->second) {
            std::error_code error;
            if (std::filesystem::remove(path, error); !error)
                gameLog.write("{} is removed: newer damaged copies are kept", path.string());
        }
        copies.erase(copies.begin());
    }
}

void CheckedFile::removeLeftovers() const
{
    // A write goes through a "<file>.<process>-<serial>.tmp" draft, which only a write cut off leaves behind. The
    // files are read before this program writes them, so any draft found now is from an earlier run.
    forEachBeside(m_stem, ".", [](const std::filesystem::path& path, std::string_view rest) {
        if (!rest.ends_with(".tmp"))
            return;
        std::error_code ignored;
        if (std::filesystem::remove(path, ignored); !ignored)
            gameLog.write("{} is removed: it is what a save cut off left", path.string());
    });
}
