#include "engine/resources/AGResourceManager.h"

#include "engine/resources/AGDirectory.h"
#include "engine/resources/AGFileManager.h"
#include "framework/core/FContext.h"
#include "framework/core/FDebug.h"
#include "framework/core/FThread.h"
#include "framework/core/FThreadPoolModule.h"
#include "framework/core/Hash.h"

#include <optional>

namespace {

/// What this thread's loads gather while it runs `loadTogether`.
struct Batch {
    std::vector<FHandle<AGResource>> undecoded;
    /// Read ahead, by the hash of their names.
    std::map<std::uint32_t, Bytes> files;
};
thread_local Batch* t_batch = nullptr;

bool isShared(AGResourceType type)
{
    using enum AGResourceType;
    return type == k_modelAnimation || type == k_skinAnimation || type == k_texture || type == k_light;
}

} // namespace

void AGResourceManager::decodeTogether(const std::vector<FHandle<AGResource>>& resources)
{
    if (resources.size() > 1 && findService<FThreadPoolModule>())
        forEachTogether(resources.size(), [&](std::size_t i) { resources[i]->decode(); });
    for (const FHandle<AGResource>& resource : resources) {
        const FDebug::Subject subject(resource->path());
        resource->decode();
    }
}

void AGResourceManager::loadTogether(const std::function<void()>& loads)
{
    if (t_batch) {
        loads();
        return;
    }
    Batch batch;
    struct Gathering {
        explicit Gathering(Batch& into) { t_batch = &into; }
        ~Gathering() { t_batch = nullptr; }
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;
    };
    {
        const Gathering gathering(batch);
        loads();
    }
    batch.files.clear();
    decodeTogether(batch.undecoded);
}

void AGResourceManager::readAhead(std::span<const std::string> names)
{
    if (!t_batch || AGDirectory::installed() || !findService<FThreadPoolModule>())
        return;
    std::vector<std::string> paths;
    std::vector<std::uint32_t> hashes;
    {
        const std::lock_guard lock(m_mutex);
        for (const std::string& name : names) {
            const std::uint32_t hash = hashName(name);
            if (!find(m_cache, hash) && !t_batch->files.contains(hash) &&
                std::ranges::find(hashes, hash) == hashes.end()) {
                paths.push_back(m_basePath + name);
                hashes.push_back(hash);
            }
        }
    }
    std::vector<std::optional<Bytes>> files(paths.size());
    // A file that cannot be read is read again by its load, which fails there.
    forEachTogether(paths.size(), [&](std::size_t i) { files[i] = AGFileManager::open(paths[i]); });
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i])
            t_batch->files.emplace(hashes[i], std::move(*files[i]));
}

FHandle<AGResource> AGResourceManager::findByAlias(std::string_view alias) const
{
    const std::lock_guard lock(m_mutex);
    return alias.empty() ? nullptr : find(m_aliases, hashName(alias));
}

void AGResourceManager::clear()
{
    const std::lock_guard lock(m_mutex);
    m_cache.clear();
    m_aliases.clear();
}

void AGResourceManager::failWrongType(const AGResource& resource)
{
    FDebug::Failure(FMessage::k_fileCorrupted).raise("{} is in use as another type of resource", resource.path());
}

FHandle<AGResource> AGResourceManager::find(const Table& table, std::uint32_t hash)
{
    const auto entry = table.find(hash);
    return entry == table.end() ? nullptr : entry->second.lock();
}

FHandle<AGResource> AGResourceManager::loadResource(std::string_view name, std::string_view alias, AGResourceType type,
                                                    Factory make)
{
    const std::lock_guard lock(m_mutex);
    const std::uint32_t hash = hashName(name);
    FHandle<AGResource> resource = find(m_cache, hash);
    if (!resource)
        resource = read(name, make);
    if (isShared(type)) {
        m_cache[hash] = resource;
        if (!alias.empty())
            m_aliases[hashName(alias)] = resource;
    }
    return resource;
}

FHandle<AGResource> AGResourceManager::read(std::string_view name, Factory make)
{
    FHandle<AGResource> resource = make();
    resource->setPath(m_basePath + std::string(name));
    resource->m_nameHash = hashName(name);

    const FDebug::Subject subject(resource->path());
    if (const AGDirectory* directory = AGDirectory::installed())
        resource->load(directory->openEntry(name), *this);
    else if (auto readAhead =
                 t_batch ? t_batch->files.extract(resource->nameHash()) : decltype(Batch::files)::node_type())
        resource->load(readAhead.mapped(), *this);
    else
        resource->load(AGFileManager::open(resource->path()), *this);
    if (!resource->isDecoded()) {
        if (t_batch)
            t_batch->undecoded.push_back(resource);
        else
            resource->decode();
    }
    return resource;
}
