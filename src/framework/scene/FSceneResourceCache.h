#pragma once

#include "framework/core/FHandle.h"
#include "framework/scene/FSceneResource.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class FFileModule;
class FMesh;

/// Makes every 3D resource, and shares those that are asked for by name: one object a name and kind, counted, until
/// its last holder gives it back. It also carries the replacements through which a model or a material swaps one of
/// its resources at a frame's end, so that the old one goes only once nothing draws it. Each context has its own,
/// through `FSceneModule`; any thread may use the map, and the replacements belong to the thread that draws.
class FSceneResourceCache {
public:
    explicit FSceneResourceCache(const FFileModule& files);
    FSceneResourceCache(const FSceneResourceCache&) = delete;
    FSceneResourceCache& operator=(const FSceneResourceCache&) = delete;
    /// Deletes what is left, smallest key first, without `releaseReferences`.
    ~FSceneResourceCache();

    /// A new, empty resource of the kind that nobody holds yet; none for a number outside the kinds.
    std::unique_ptr<FSceneResource> createResource(ResourceKind kind);
    /// Meshes have no kind: models make theirs here and own them.
    std::unique_ptr<FMesh> createMesh();

    /// Makes and loads a resource for a name, enters it and returns it with one reference. When another thread has
    /// entered the same shared name first, that one is returned, with one more reference, and this one dropped.
    FSceneResource* createNamed(std::string_view name, ResourceKind kind, bool shared);
    /// The shared resource of the name and kind, with one more reference; made on a miss.
    FSceneResource* getOrCreate(ResourceKind kind, std::string_view name);
    /// A new resource under the name, with a serial of its own.
    FSceneResource* createUnshared(ResourceKind kind, std::string_view name);

    template <class Resource>
    Resource* getOrCreate(std::string_view name)
    {
        return static_cast<Resource*>(getOrCreate(Resource::k_kind, name));
    }
    template <class Resource>
    Resource* createUnshared(std::string_view name)
    {
        return static_cast<Resource*>(createUnshared(Resource::k_kind, name));
    }

    /// Adds no reference.
    FSceneResource* find(ResourceKind kind, ResourceKey key) const;
    template <class Resource>
    Resource* find(ResourceKey key) const
    {
        return static_cast<Resource*>(find(Resource::k_kind, key));
    }

    /// The resource that is to take the place of the one of `oldKey`, which the next commit lets go.
    FSceneResource* replace(ResourceKey oldKey, std::string_view name, ResourceKind kind, bool shared);
    /// Completes every pending replacement; `dropped`, when given, lists the old resources that it deleted.
    void commitReplacements(std::vector<FSceneResource*>* dropped = nullptr);

    /// Drops one reference, and deletes the resource at none. A key that is not there changes nothing.
    void release(ResourceKind kind, ResourceKey key);
    void release(const FSceneResource& resource) { release(resource.kind(), resource.key()); }
    /// Deletes the resource if nobody holds it.
    void releaseIfUnused(ResourceKind kind, ResourceKey key);

    const FFileModule& files() const { return m_files; }

private:
    using Entry = std::pair<ResourceKind, ResourceKey>;
    struct Replacement {
        FSceneResource* old;
        FSceneResource* replacement;
    };

    /// Takes the entry out when nothing holds it; the caller deletes what it returns, outside the lock.
    std::unique_ptr<FSceneResource> eraseIfUnused(Entry entry);

    const FFileModule& m_files;
    mutable std::mutex m_mutex;
    std::map<Entry, std::unique_ptr<FSceneResource>> m_map;
    std::uint32_t m_serials = 0;
    std::list<Replacement> m_replacements;
};
