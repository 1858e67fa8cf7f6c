#include "game/model/storage/CheckedFile.h"

#include "framework/files/FDigest.h"
#include "game/model/GameLog.h"

#include <algorithm>
#include <filesystem>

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

bool isThere(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::optional<std::string> readIfThere(const std::string& path)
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
    try {
        return std::string(asText(readDiskFile(path)));
    } catch (const FDebug::LoomcraftException&) {
        return {};
    }
}

std::optional<std::string> readVerified(const std::string& stem)
{
    auto text = readIfThere(stem + ".xml");
    if (!text)
        return {};
    const auto stored = readIfThere(stem + ".crc");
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

} // namespace

CheckedFile::CheckedFile(std::string stem, Replace replace)
    : m_stem(std::move(stem)), m_previousStem(m_stem + ".previous"), m_replace(std::move(replace))
{
}

void CheckedFile::replaceOnDisk(const std::string& path, ByteView content)
{
    replaceDiskFile(path, content);
}

bool CheckedFile::verify() const
{
    return readVerified(m_stem) || readVerified(m_previousStem);
}

bool CheckedFile::readWith(const std::function<void(FXmlSerializer&)>& parse)
{
    m_lastGood.reset();
    m_newestIsGood = false;
    for (const std::string& stem : {m_stem, m_previousStem}) {
        auto text = readVerified(stem);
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
    return false;
}

void CheckedFile::writeText(const std::string& text)
{
    if (m_newestIsGood && text == m_lastGood)
        return;
    try {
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
            if (!blocked)
                writePair(m_previousStem, *m_lastGood);
        } else {
            // The last good content, if there is any, is in the previous pair already.
            setAside(m_stem);
            if (!m_lastGood)
                setAside(m_previousStem);
        }
        m_newestIsGood = false;
        writePair(m_stem, text);
    } catch (const std::system_error& error) {
        FDebug::Failure(FMessage::k_writeFailed).raiseText(error.what());
    }
    m_lastGood = text;
    m_newestIsGood = true;
}

void CheckedFile::writePair(const std::string& stem, const std::string& text) const
{
    m_replace(stem + ".xml", asBytes(text));
    m_replace(stem + ".crc", checksumOf(text));
}

void CheckedFile::setAside(const std::string& stem) const
{
    if (!isThere(stem + ".xml") && !isThere(stem + ".crc"))
        return;
    if (m_lastGood && !isObstacle(stem + ".crc") && readIfThere(stem + ".xml") == m_lastGood)
        return;
    std::string aside;
    for (int number = 1; aside.empty() || isThere(aside + ".xml") || isThere(aside + ".crc"); ++number)
        aside = fmt::format("{}.damaged{}", m_stem, number);
    gameLog.write("{}.xml is set aside as {}.xml", stem, aside);
    if (isThere(stem + ".xml"))
        renameDiskFile(stem + ".xml", aside + ".xml");
    if (isThere(stem + ".crc"))
        renameDiskFile(stem + ".crc", aside + ".crc");
}
