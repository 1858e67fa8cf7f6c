#include "framework/scene/FSceneResourceCache.h"

#include "framework/core/FDebug.h"
#include "framework/core/Hash.h"
#include "framework/scene/FCamera.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FNodeAnimation.h"
#include "framework/scene/FParticleSystem.h"
#include "framework/scene/FSceneEmitter.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSceneTexture.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/FSkinAnimation.h"
#include "framework/scene/FVertexColorAnimation.h"

namespace {

template <class Resource>
std::unique_ptr<FSceneResource> make(FSceneResourceCache& cache)
{
    return std::make_unique<Resource>(cache);
}

/// A kind that the cache's own create operation makes.
template <auto create>
std::unique_ptr<FSceneResource> madeBy(FSceneResourceCache& cache)
{
    return (cache.*create)();
}

std::size_t indexOf(ResourceKind kind)
{
    return static_cast<std::size_t>(kind);
}

/// Particle systems are made by their emitters and descriptor sets, or found in a container, never asked for by name.
bool isAskedForByName(ResourceKind kind)
{
    return indexOf(kind) >= indexOf(ResourceKind::k_model) && indexOf(kind) <= indexOf(ResourceKind::k_emitter);
}

/// The class of each kind, one line a kind, such as `factories[indexOf(ResourceKind::k_skeleton)] = make<FSkeleton>;`.
/// A kind without one makes nothing.
FSceneResourceCache::Factories builtInFactories()
{
    FSceneResourceCache::Factories factories{};
    factories[indexOf(ResourceKind::k_model)] = madeBy<&FSceneResourceCache::createModel>;
    factories[indexOf(ResourceKind::k_light)] = madeBy<&FSceneResourceCache::createLight>;
    factories[indexOf(ResourceKind::k_camera)] = madeBy<&FSceneResourceCache::createCamera>;
    factories[indexOf(ResourceKind::k_skeleton)] = make<FSkeleton>;
    factories[indexOf(ResourceKind::k_nodeAnimation)] = make<FNodeAnimation>;
    factories[indexOf(ResourceKind::k_skinAnimation)] = make<FSkinAnimation>;
    factories[indexOf(ResourceKind::k_vertexColorAnimation)] = make<FVertexColorAnimation>;
    factories[indexOf(ResourceKind::k_material)] = madeBy<&FSceneResourceCache::createMaterial>;
    factories[indexOf(ResourceKind::k_texture)] = madeBy<&FSceneResourceCache::createTexture>;
    factories[indexOf(ResourceKind::k_textureAnimation)] = make<FTextureAnimation>;
    factories[indexOf(ResourceKind::k_emitter)] = madeBy<&FSceneResourceCache::createEmitter>;
    factories[indexOf(ResourceKind::k_particleSystem)] = make<FParticleSystem>;
    return factories;
}

} // namespace

FSceneResourceCache::FSceneResourceCache(const FFileModule& files) : m_files(files), m_factories(builtInFactories()) {}

FSceneResourceCache::~FSceneResourceCache()
{
    while (!m_map.empty())
        m_map.erase(m_map.begin());
}

std::unique_ptr<FSceneModel> FSceneResourceCache::createModel()
{
    return std::make_unique<FSceneModel>(*this);
}

std::unique_ptr<FLight> FSceneResourceCache::createLight()
{
    return std::make_unique<FLight>(*this);
}

std::unique_ptr<FCamera> FSceneResourceCache::createCamera()
{
    return std::make_unique<FCamera>(*this);
}

std::unique_ptr<FSceneTexture> FSceneResourceCache::createTexture()
{
    return std::make_unique<FSceneTexture>(*this);
}

std::unique_ptr<FMesh> FSceneResourceCache::createMesh()
{
    return std::make_unique<FMesh>();
}

std::unique_ptr<FModelMaterial> FSceneResourceCache::createMaterial()
{
    return std::make_unique<FModelMaterial>(*this);
}

std::unique_ptr<FSceneEmitter> FSceneResourceCache::createEmitter()
{
    return std::make_unique<FSceneEmitter>(*this);
}

void FSceneResourceCache::setFactory(ResourceKind kind, Factory factory)
{
    FDebug::check(indexOf(kind) > 0 && indexOf(kind) < m_factories.size(), "not a kind of resource");
    m_factories[indexOf(kind)] = factory;
}

std::unique_ptr<FSceneResource> FSceneResourceCache::createResource(ResourceKind kind)
{
    const std::size_t index = indexOf(kind);
    if (index >= m_factories.size() || !m_factories[index])
        return nullptr;
    return m_factories[index](*this);
}

FSceneResource* FSceneResourceCache::createNamed(std::string_view name, ResourceKind kind, bool shared)
{
    std::unique_ptr<FSceneResource> made = createResource(kind);
    if (!made)
        return nullptr;
    made->m_name = name;
    made->m_nameHash = hashName(name);
    if (!shared)
        made->m_serial = nextSerial();
    made->m_references = 1;
    made->load(name);
    return enter(std::move(made));
}

FSceneResource* FSceneResourceCache::createFromContainer(ResourceKind kind, std::uint32_t id,
                                                         const FResourceContainer& container)
{
    std::unique_ptr<FSceneResource> made = createResource(kind);
    if (!made)
        return nullptr;
    made->m_nameHash = id;
    made->m_serial = nextSerial();
    made->m_references = 1;
    made->loadFromContainer(id, container);
    return enter(std::move(made));
}

FSceneTexture* FSceneResourceCache::createTextureFromContainer(std::string_view name,
                                                               const FResourceContainer& container)
{
    const ResourceKey key = ResourceKey::of(hashName(name));
    {
        const std::scoped_lock lock(m_mutex);
        if (FSceneResource* found = findLocked({ResourceKind::k_texture, key})) {
            ++found->m_references;
            return static_cast<FSceneTexture*>(found);
        }
    }
    std::unique_ptr<FSceneResource> made = createResource(ResourceKind::k_texture);
    if (!made)
        return nullptr;
    made->m_nameHash = key.nameHash();
    made->m_references = 1;
    made->loadFromMemory(name, container);
    return static_cast<FSceneTexture*>(enter(std::move(made)));
}

std::uint32_t FSceneResourceCache::nextSerial()
{
    const std::scoped_lock lock(m_mutex);
    return ++m_serials;
}

FSceneResource* FSceneResourceCache::enter(std::unique_ptr<FSceneResource> made)
{
    std::unique_ptr<FSceneResource> late;
    FSceneResource* entered = nullptr;
    {
        const std::scoped_lock lock(m_mutex);
        auto [place, inserted] = m_map.try_emplace(entryOf(*made));
        if (inserted) {
            place->second = std::move(made);
        } else {
            // Another thread entered the name while this one loaded it: its object is the one that every release
            // by the key reaches, so that is the one to hand out.
            ++place->second->m_references;
            late = std::move(made);
        }
        entered = place->second.get();
    }
    destroy(std::move(late));
    return entered;
}

FSceneResource* FSceneResourceCache::getOrCreate(ResourceKind kind, std::string_view name)
{
    if (!isAskedForByName(kind))
        return nullptr;
    {
        const std::scoped_lock lock(m_mutex);
        if (FSceneResource* found = findLocked({kind, ResourceKey::of(hashName(name))})) {
            ++found->m_references;
            return found;
        }
    }
    return createNamed(name, kind, true);
}

FSceneResource* FSceneResourceCache::createUnshared(ResourceKind kind, std::string_view name)
{
    return isAskedForByName(kind) ? createNamed(name, kind, false) : nullptr;
}

FSceneResource* FSceneResourceCache::find(ResourceKind kind, ResourceKey key) const
{
    const std::scoped_lock lock(m_mutex);
    return findLocked({kind, key});
}

FSceneResource* FSceneResourceCache::findLocked(Entry entry) const
{
    const auto found = m_map.find(entry);
    return found == m_map.end() ? nullptr : found->second.get();
}

FSceneResource* FSceneResourceCache::replace(ResourceKey oldKey, std::string_view name, ResourceKind kind, bool shared)
{
    FSceneResource* const old = find(kind, oldKey);
    FSceneResource* const replacement = shared ? getOrCreate(kind, name) : createUnshared(kind, name);
    if (!old || !replacement)
        return replacement;
    {
        const std::scoped_lock lock(m_mutex);
        ++replacement->m_references;
    }
    replacement->m_source = old;
    m_replacements.push_back({entryOf(*old), entryOf(*replacement)});
    return replacement;
}

void FSceneResourceCache::commitReplacements(std::vector<FSceneResource*>* dropped)
{
    // Nothing is deleted in this pass, and the cache holds a reference to both of each pair, so all are there.
    for (const Replacement& pair : m_replacements) {
        FSceneResource& replacement = *find(pair.replacement.first, pair.replacement.second);
        FSceneResource& old = *find(pair.old.first, pair.old.second);
        replacement.m_source = nullptr;
        replacement.commit();
        old.commit();
        const std::scoped_lock lock(m_mutex);
        --old.m_references;
        --replacement.m_references;
    }
    if (dropped)
        dropped->clear();
    while (!m_replacements.empty()) {
        const Replacement pair = m_replacements.back();
        m_replacements.pop_back();
        for (const Entry& entry : {pair.old, pair.replacement}) {
            std::unique_ptr<FSceneResource> unused;
            {
                const std::scoped_lock lock(m_mutex);
                unused = eraseIfUnused(entry);
            }
            if (unused && dropped)
                dropped->push_back(unused.get());
            destroy(std::move(unused));
        }
    }
}

void FSceneResourceCache::release(ResourceKind kind, ResourceKey key)
{
    std::unique_ptr<FSceneResource> unused;
    {
        const std::scoped_lock lock(m_mutex);
        if (FSceneResource* found = findLocked({kind, key}); found && --found->m_references <= 0)
            unused = eraseIfUnused({kind, key});
    }
    destroy(std::move(unused));
}

void FSceneResourceCache::releaseIfUnused(ResourceKind kind, ResourceKey key)
{
    std::unique_ptr<FSceneResource> unused;
    {
        const std::scoped_lock lock(m_mutex);
        unused = eraseIfUnused({kind, key});
    }
    destroy(std::move(unused));
}

std::unique_ptr<FSceneResource> FSceneResourceCache::eraseIfUnused(Entry entry)
{
    const auto found = m_map.find(entry);
    if (found == m_map.end() || found->second->m_references > 0)
        return nullptr;
    std::unique_ptr<FSceneResource> unused = std::move(found->second);
    m_map.erase(found);
    return unused;
}

void FSceneResourceCache::destroy(std::unique_ptr<FSceneResource> resource)
{
    if (resource)
        resource->releaseReferences();
}
