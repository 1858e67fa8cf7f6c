#include "engine/resources/AGDirectory.h"

#include "engine/resources/AGFileManager.h"
#include "framework/core/FDebug.h"
#include "framework/core/Hash.h"

namespace {

thread_local const AGDirectory* installedDirectory = nullptr;

} // namespace

AGDirectory::AGDirectory(std::string path)
    : m_path(std::move(path)), m_file(AGFileManager::read<DirectoryFile>(m_path)), m_previous(installedDirectory)
{
    installedDirectory = this;
}

AGDirectory::~AGDirectory()
{
    installedDirectory = m_previous;
}

void AGDirectory::open(std::string path)
{
    m_file = {};
    m_path = std::move(path);
    m_file = AGFileManager::read<DirectoryFile>(m_path);
}

const AGDirectory* AGDirectory::installed()
{
    return installedDirectory;
}

ByteView AGDirectory::openEntry(std::string_view name) const
{
    const std::optional<ByteView> entry = m_file.find(hashName(name));
    if (!entry) {
        const FDebug::Subject entryName{std::string(name)}, directory(m_path);
        FDebug::Failure(FMessage::k_fileMissing).raise("{} is not in {}", name, m_path);
    }
    return *entry;
}
