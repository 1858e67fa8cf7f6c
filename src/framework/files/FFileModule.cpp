#include "framework/files/FFileModule.h"

#include "framework/core/FContext.h"
#include "framework/core/FDebug.h"
#include "framework/core/FString.h"
#include "framework/files/FResourceLoadListener.h"
#include "framework/files/FZipArchive.h"

#include <algorithm>
#include <filesystem>

namespace {

std::vector<std::string> foldersOf(std::string_view name)
{
    std::string slashed = FString::toLower(name);
    std::ranges::replace(slashed, '\\', '/');
    std::vector<std::string> folders;
    for (const std::string_view piece : FString::split(slashed, '/'))
        if (!piece.empty() && piece != ".")
            folders.emplace_back(piece);
    return folders;
}

/// The one spelling that a name is filed under.
std::string toKey(std::string_view name)
{
    if (!FFileModule::staysInsideData(name))
        FDebug::Failure(FMessage::k_fileCorrupted).raise("The name \"{}\" leads out of the game's data", name);
    std::string key;
    for (const std::string& folder : foldersOf(name))
        key += (key.empty() ? "" : "/") + folder;
    return key;
}

bool matches(std::string_view name, std::string_view pattern)
{
    const std::size_t star = pattern.find('*');
    if (star == pattern.npos)
        return name == pattern;
    if (!name.starts_with(pattern.substr(0, star)))
        return false;
    for (std::size_t rest = star; rest <= name.size(); ++rest)
        if (matches(name.substr(rest), pattern.substr(star + 1)))
            return true;
    return false;
}

/// The files of a folder of the disk, by their names in lower case.
std::map<std::string, std::string> listFolder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        files[FString::toLower(entry.path().filename().string())] = entry.path();
    return files;
}

bool isPatchArchive(std::string_view name)
{
    const std::string extension = extensionOf(name);
    return name.starts_with("update") && extension.size() == 4 && extension.starts_with(".u");
}

[[noreturn]] void failMissing(const std::string& name)
{
    const FDebug::Subject missing(name);
    FDebug::Failure(FMessage::k_fileMissing).raise("{} cannot be found", name);
}

} // namespace

FFileModule::FFileModule() : FModule(ModuleLevel::k_files)
{
    provide(*this);
}

FFileModule::FFileModule(Language language) : FFileModule()
{
    m_language = language;
}

FFileModule::~FFileModule()
{
    {
        const std::scoped_lock lock(m_readsLock);
        m_stopping = true;
    }
    m_readsWaiting.notify_all();
    if (m_reader.joinable())
        m_reader.join();
}

void FFileModule::readInBackground(std::string_view name, std::shared_ptr<FPendingRead> pending) const
{
    // A name that leads out of the data is as good as missing here.
    FFileHandle file = staysInsideData(name) ? findFile(name) : nullptr;
    {
        const std::scoped_lock lock(m_readsLock);
        m_reads.emplace_back([pending = std::move(pending), file = std::move(file)] {
            std::optional<Bytes> bytes;
            try {
                if (file)
                    bytes = file->open()->readAll();
            } catch (const FDebug::LoomcraftException&) {
            }
            pending->finish(std::move(bytes));
        });
        if (!m_reader.joinable())
            m_reader = std::thread([this] { readInTurn(); });
    }
    m_readsWaiting.notify_one();
}

void FFileModule::readInTurn() const
{
    for (;;) {
        std::function<void()> read;
        {
            std::unique_lock lock(m_readsLock);
            m_readsWaiting.wait(lock, [this] { return m_stopping || !m_reads.empty(); });
            if (m_reads.empty())
                return;
            read = std::move(m_reads.front());
            m_reads.pop_front();
        }
        read();
    }
}

void FPendingRead::cancel()
{
    const std::scoped_lock lock(m_mutex);
    m_listener = nullptr;
}

Bytes FPendingRead::takeBytes()
{
    return std::exchange(m_bytes, {});
}

void FPendingRead::finish(std::optional<Bytes> bytes)
{
    const std::scoped_lock lock(m_mutex);
    if (!m_listener)
        return;
    const int error = bytes ? 0 : 1;
    m_bytes = std::move(bytes).value_or(Bytes());
    m_listener->onLoaded(error, m_bytes.size());
}

void FFileModule::startHook()
{
    if (!m_language)
        return;
    const std::string& product = context().product().internalName;
    const std::string mainName = product + ".zip";
    const std::string languageName = fmt::format("{}_{}.zip", product, static_cast<int>(*m_language));

    const std::vector<std::string> folders = context().desktop().archiveFolders();
    for (const std::string& folder : folders) {
        const auto files = listFolder(folder);
        if (!files.contains(FString::toLower(mainName)))
            continue;
        for (const std::string& name : {mainName, languageName}) {
            const auto archive = files.find(FString::toLower(name));
            if (archive == files.end())
                failMissing(fmt::format("{}/{}", folder, name));
            mountArchive(archive->second);
        }
        for (const auto& [name, path] : files)
            if (isPatchArchive(name))
                mountArchive(path);
        return;
    }
    failMissing(folders.empty() ? mainName : folders.front() + '/' + mainName);
}

void FFileModule::mountArchive(const std::string& path)
{
    const FDebug::Subject subject(path);
    for (const FFileHandle& file : readZipArchive(makeFileStream(path)))
        mount(file);
}

void FFileModule::mount(const FFileHandle& file)
{
    std::string key = toKey(file->name());
    const std::lock_guard lock(m_mutex);
    m_files[std::move(key)] = file;
}

FFileHandle FFileModule::findFile(std::string_view name) const
{
    const std::string key = toKey(name);
    const std::lock_guard lock(m_mutex);
    const auto found = m_files.find(key);
    return found == m_files.end() ? nullptr : found->second;
}

std::vector<FFileHandle> FFileModule::findFiles(std::string_view pattern) const
{
    const std::string key = toKey(pattern);
    const std::string prefix = key.substr(0, key.find('*'));
    std::vector<FFileHandle> found;
    const std::lock_guard lock(m_mutex);
    for (auto file = m_files.lower_bound(prefix); file != m_files.end() && file->first.starts_with(prefix); ++file)
        if (matches(file->first, key))
            found.push_back(file->second);
    return found;
}

FFileHandle FFileModule::getFile(std::string_view name) const
{
    FFileHandle file = findFile(name);
    if (!file)
        failMissing(std::string(name));
    return file;
}

bool FFileModule::staysInsideData(std::string_view name)
{
    return !name.starts_with('/') && !name.starts_with('\\') && std::ranges::count(foldersOf(name), "..") == 0;
}
