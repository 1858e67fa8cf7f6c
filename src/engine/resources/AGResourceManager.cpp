#include "engine/resources/AGResourceManager.h"

#include "engine/resources/AGDirectory.h"
#include "framework/core/FContext.h"
#include "framework/core/FDebug.h"
#include "framework/core/FThread.h"
#include "framework/core/FThreadPoolModule.h"
#include "framework/core/Hash.h"
#include "framework/files/FFileModule.h"

namespace {

/// Threads that decode beside the one that loads.
constexpr unsigned k_decodeHelpers = 7;

/// Where this thread's loads put what they leave undecoded, while it runs `loadTogether`.
thread_local std::vector<FHandle<AGResource>>* t_undecoded = nullptr;

} // namespace

void AGResourceManager::decodeTogether(const std::vector<FHandle<AGResource>>& resources)
{
    if (resources.size() > 1 && findService<FThreadPoolModule>())
        forEachTogether(resources.size(), k_decodeHelpers, [&](std::size_t i) {
            try {
                resources[i]->decode();
            } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): it fails again below
            }
        });
    for (const FHandle<AGResource>& resource : resources) {
        const FDebug::Subject subject(resource->path());
        resource->decode();
    }
}

bool isShared(AGResourceType type)
{
    using enum AGResourceType;
    return type == k_modelAnimation || type == k_skinAnimation || type == k_texture || type == k_light;
}

void AGResourceManager::loadTogether(const std::function<void()>& loads)
{
    if (t_undecoded) {
        loads();
        return;
    }
    std::vector<FHandle<AGResource>> undecoded;
    struct Gathering {
        explicit Gathering(std::vector<FHandle<AGResource>>& into) { t_undecoded = &into; }
        ~Gathering() { t_undecoded = nullptr; }
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;
    };
    {
        const Gathering gathering(undecoded);
        loads();
    }
    decodeTogether(undecoded);
}

FHandle<AGResource> AGResourceManager::findByAlias(std::string_view alias) const
{
    const std::lock_guard lock(m_mutex);
    return alias.empty() ? nullptr : find(m_aliases, nameHash(alias));
}

void AGResourceManager::clear()
{
    const std::lock_guard lock(m_mutex);
    m_cache.clear();
    m_aliases.clear();
}

Bytes AGResourceManager::openFile(const std::string& path)
{
    return service<FFileModule>().readFile(path);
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
    const std::uint32_t hash = nameHash(name);
    FHandle<AGResource> resource = find(m_cache, hash);
    if (!resource)
        resource = read(name, make);
    if (isShared(type)) {
        m_cache[hash] = resource;
        if (!alias.empty())
            m_aliases[nameHash(alias)] = resource;
    }
    return resource;
}

FHandle<AGResource> AGResourceManager::read(std::string_view name, Factory make)
{
    FHandle<AGResource> resource = make();
    resource->m_path = m_basePath + std::string(name);
    resource->m_nameHash = nameHash(name);

    const FDebug::Subject subject(resource->path());
    if (const AGDirectory* directory = AGDirectory::installed())
        resource->load(directory->openEntry(name), *this);
    else
        resource->load(openFile(resource->path()), *this);
    if (!resource->isDecoded()) {
        if (t_undecoded)
            t_undecoded->push_back(resource);
        else
            resource->decode();
    }
    return resource;
}
