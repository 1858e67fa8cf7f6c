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

std::optional<std::string> readIfThere(const std::string& path)
{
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
    if (!std::filesystem::exists(stem + ".xml") || (m_lastGood && readIfThere(stem + ".xml") == m_lastGood))
        return;
    std::string aside;
    for (int number = 1; aside.empty() || std::filesystem::exists(aside + ".xml"); ++number)
        aside = fmt::format("{}.damaged{}", m_stem, number);
    gameLog.write("{}.xml is set aside as {}.xml", stem, aside);
    renameDiskFile(stem + ".xml", aside + ".xml");
    if (std::filesystem::exists(stem + ".crc"))
        renameDiskFile(stem + ".crc", aside + ".crc");
}
