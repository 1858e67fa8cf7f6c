#pragma once

#include "framework/core/FHandle.h"
#include "framework/scene/FParticleRandom.h"
#include "framework/scene/FSceneResource.h"

#include <array>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class FCamera;
class FSceneEmitter;
class FFileModule;
class FLight;
class FMesh;
class FModelMaterial;
class FResourceContainer;
class FSceneModel;
class FSceneTexture;

/// Makes every 3D resource, and shares those that are asked for by name: one object a name and kind, counted, until
/// its last holder gives it back. It also carries the replacements through which a model or a material swaps one of
/// its resources at a frame's end, so that the old one goes only once nothing draws it. Each context has its own,
/// through `FSceneModule`; any thread may use the map, and the replacements belong to the thread that draws.
class FSceneResourceCache {
public:
    using Factory = std::unique_ptr<FSceneResource> (*)(FSceneResourceCache&);
    /// One for each number of `ResourceKind`, and none for 0.
    using Factories = std::array<Factory, 13>;

    /// Makes each kind with the library's class for it.
    explicit FSceneResourceCache(const FFileModule& files);
    FSceneResourceCache(const FSceneResourceCache&) = delete;
    FSceneResourceCache& operator=(const FSceneResourceCache&) = delete;
    /// Deletes what is left, by kind and then smallest key first, without `releaseReferences`.
    ~FSceneResourceCache();

    /// Makes the kind with another class, or with none. Before the cache is used: the table has no lock.
    void setFactory(ResourceKind kind, Factory factory);
    /// A new, empty resource of the kind that nobody holds yet; none for a number outside the kinds.
    std::unique_ptr<FSceneResource> createResource(ResourceKind kind);
    /// The library's own classes, new and empty, held by nobody and not entered: what the kinds of the same names
    /// are made with unless `setFactory` says otherwise.
    std::unique_ptr<FSceneModel> createModel();
    std::unique_ptr<FLight> createLight();
    std::unique_ptr<FCamera> createCamera();
    std::unique_ptr<FSceneTexture> createTexture();
    /// Meshes have no kind: models make theirs here and own them. Defined with the mesh.
    std::unique_ptr<FMesh> createMesh();
    std::unique_ptr<FModelMaterial> createMaterial();
    std::unique_ptr<FSceneEmitter> createEmitter();

    /// Makes and loads a resource for a name, enters it and returns it with one reference. When another thread has
    /// entered the same shared name first, that one is returned, with one more reference, and this one dropped.
    FSceneResource* createNamed(std::string_view name, ResourceKind kind, bool shared);
    /// The shared resource of the name and kind, with one more reference; made on a miss. Particle systems are not
    /// asked for by name: for them, as for a number outside the kinds, there is none.
    FSceneResource* getOrCreate(ResourceKind kind, std::string_view name);
    /// A new resource under the name, with a serial of its own; none for a particle system, as above.
    FSceneResource* createUnshared(ResourceKind kind, std::string_view name);

    /// A new resource of the kind, with a serial of its own and no name, read from the container's entry of the id;
    /// empty when the container has none.
    FSceneResource* createFromContainer(ResourceKind kind, std::uint32_t id, const FResourceContainer& container);
    /// The shared texture of the name, with one more reference; on a miss, made without a name from the container's
    /// entry under the name's hash.
    FSceneTexture* createTextureFromContainer(std::string_view name, const FResourceContainer& container);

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

    /// The resource that is to take the place of the one of `oldKey`, which the next commit lets go. The caller's
    /// reference to the old one passes to the cache. Until that commit the cache holds one more of the new one, so
    /// that a holder that lets it go at once cannot leave the commit with nothing to call.
    FSceneResource* replace(ResourceKey oldKey, std::string_view name, ResourceKind kind, bool shared);
    /// Completes every pending replacement; `dropped`, when given, lists the resources that it deleted, which are
    /// no longer there to be read: their addresses only tell the drawing thread what to take off its lists.
    void commitReplacements(std::vector<FSceneResource*>* dropped = nullptr);

    /// One more reference to a resource that the caller holds one to already.
    void addReference(FSceneResource& resource) { ++resource.m_references; }
    /// Drops one reference, and deletes the resource at none. A key that is not there changes nothing.
    void release(ResourceKind kind, ResourceKey key);
    void release(const FSceneResource& resource) { release(resource.kind(), resource.key()); }
    /// Deletes the resource if nobody holds it.
    void releaseIfUnused(ResourceKind kind, ResourceKey key);

    const FFileModule& files() const { return m_files; }
    /// Restarted by every new particle system.
    FParticleRandom& particleRandom() { return m_particleRandom; }

private:
    using Entry = std::pair<ResourceKind, ResourceKey>;
    /// By entry rather than by address, since one resource may be replaced twice before a commit, and the first
    /// pair to find it unused deletes it.
    struct Replacement {
        Entry old;
        Entry replacement;
    };

    static Entry entryOf(const FSceneResource& resource) { return {resource.kind(), resource.key()}; }
    std::uint32_t nextSerial();
    /// Puts a resource made and loaded outside the lock in the map, unless another thread was first.
    FSceneResource* enter(std::unique_ptr<FSceneResource> made);
    FSceneResource* findLocked(Entry entry) const;
    /// Takes the entry out when nothing holds it; the caller deletes what it returns, outside the lock.
    std::unique_ptr<FSceneResource> eraseIfUnused(Entry entry);
    /// Lets the resource give back what it holds, then deletes it. Never under the lock, since that giving back
    /// takes it.
    static void destroy(std::unique_ptr<FSceneResource> resource);

    const FFileModule& m_files;
    Factories m_factories;
    mutable std::mutex m_mutex;
    std::map<Entry, std::unique_ptr<FSceneResource>> m_map;
    std::uint32_t m_serials = 0;
    std::list<Replacement> m_replacements;
    FParticleRandom m_particleRandom;
};
