#pragma once

#include "engine/resources/AGResource.h"
#include "framework/core/FDebug.h"

#include <functional>
#include <map>
#include <mutex>
#include <span>

/// Loads resources by name. Animations, textures and lights are shared for as long as anyone holds them; every load
/// of any other type makes a new object. Any thread may load. A missing or damaged file is a failure that names it.
class AGResourceManager {
public:
    /// Put before every name to make the path of its file. Set it before anything is loaded.
    void setBasePath(std::string path) { m_basePath = std::move(path); }
    const std::string& basePath() const { return m_basePath; }

    /// Case and slashes count in a name. An alias is a second name, for a resource that is shared.
    template <class Resource>
    FHandle<Resource> load(std::string_view name, std::string_view alias = {})
    {
        const Factory make = []() -> FHandle<AGResource> { return makeHandle<Resource>(); };
        return checked<Resource>(loadResource(name, alias, Resource::k_type, make));
    }

    /// The resource that has the alias, if one has; else as `load`.
    template <class Resource>
    FHandle<Resource> get(std::string_view name, std::string_view alias = {})
    {
        const FHandle<AGResource> known = findByAlias(alias);
        return known ? checked<Resource>(known) : load<Resource>(name, alias);
    }

    /// Runs `loads`, and decodes what they load together at their end, on threads borrowed from the pool where there
    /// is one, rather than each as it is loaded. Within another on the same thread, it is a part of that one.
    void loadTogether(const std::function<void()>& loads);
    /// Within `loadTogether`, reads the files of those that are not loaded yet together, on threads borrowed from the
    /// pool, so that loading them next need not wait for them. Elsewhere, or from a directory, it does nothing.
    void readAhead(std::span<const std::string> names);

    FHandle<AGResource> findByAlias(std::string_view alias) const;
    /// Forgets what is shared. Those who hold it keep it.
    void clear();

private:
    using Factory = FHandle<AGResource> (*)();
    using Table = std::map<std::uint32_t, FWeakHandle<AGResource>>;

    template <class Resource>
    static FHandle<Resource> checked(const FHandle<AGResource>& resource)
    {
        FHandle<Resource> typed = std::dynamic_pointer_cast<Resource>(resource);
        if (!typed)
            failWrongType(*resource);
        return typed;
    }
    [[noreturn]] static void failWrongType(const AGResource& resource);
    static FHandle<AGResource> find(const Table& table, std::uint32_t hash);
    /// One that fails is decoded again afterwards, in its turn on this thread, so that it fails there, naming its file.
    static void decodeTogether(const std::vector<FHandle<AGResource>>& resources);

    FHandle<AGResource> loadResource(std::string_view name, std::string_view alias, AGResourceType type, Factory make);
    FHandle<AGResource> read(std::string_view name, Factory make);

    std::string m_basePath;
    /// Held for the whole of a load, which may load others.
    mutable std::recursive_mutex m_mutex;
    Table m_cache;
    Table m_aliases;
};
