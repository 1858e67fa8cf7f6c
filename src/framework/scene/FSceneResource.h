#pragma once

#include "framework/core/FDebug.h"
#include "framework/files/Bytes.h"
#include "framework/files/FResourceLoadListener.h"
#include "framework/scene/FResourceContainer.h"
#include "framework/scene/formats/ReaderOf.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class FPendingRead;
class FSceneResourceCache;

/// What a resource is; the cache makes one by this number, and a name asked for as one kind never finds another.
enum class ResourceKind : std::int32_t {
    k_model = 1,
    k_light = 2,
    k_camera = 3,
    k_skeleton = 4,
    k_nodeAnimation = 5,
    k_skinAnimation = 6,
    k_vertexColorAnimation = 7,
    k_material = 8,
    k_texture = 9,
    k_textureAnimation = 10,
    k_emitter = 11,
    k_particleSystem = 12,
};

/// The name's hash in the high half, the serial in the low one. Shared resources have serial 0.
struct ResourceKey {
    std::uint64_t value = 0;

    static constexpr ResourceKey of(std::uint32_t nameHash, std::uint32_t serial = 0)
    {
        return {std::uint64_t{nameHash} << 32 | serial};
    }
    constexpr std::uint32_t nameHash() const { return static_cast<std::uint32_t>(value >> 32); }
    constexpr std::uint32_t serial() const { return static_cast<std::uint32_t>(value); }
    constexpr bool isZero() const { return value == 0; }

    friend constexpr auto operator<=>(const ResourceKey&, const ResourceKey&) = default;
};

/// How far the load of a resource that waits for others has come.
enum class LoadState : std::uint32_t {
    k_none = 0,
    k_loading = 1,
    k_waiting = 2, ///< Read and parsed, waiting for the resources that it names.
    k_ready = 3,
    k_failed = 4,
};

/// Every 3D object that is loaded by name: made by its cache, counted, and filled from its file. The cache hands a
/// resource out with a reference that its holder gives back with `FSceneResourceCache::release`; the other resources
/// that it holds, it gives back in `releaseReferences`, just before the cache deletes it.
class FSceneResource : public FResourceLoadListener {
public:
    FSceneResource(const FSceneResource&) = delete;
    FSceneResource& operator=(const FSceneResource&) = delete;
    ~FSceneResource() override = default;

    virtual ResourceKind kind() const = 0;

    /// Run when the cache commits a replacement of or by this resource, and by the scene renderer after each update.
    virtual void commit() {}
    virtual bool isReady() const { return true; }
    /// Reads the resource's file, whole, on the calling thread. A file that is missing, short or inconsistent leaves
    /// the resource failed (or empty, for those without a load state); it never throws.
    virtual void load(std::string_view path) = 0;
    /// Reads the resource from the container's entry of the id, in the form that its kind has there, taking what it
    /// names from the same container. Without such an entry it stays empty; kinds that never come from a container
    /// do nothing.
    virtual void loadFromContainer(std::uint32_t /*id*/, const FResourceContainer& /*container*/) {}
    /// Reads the resource from the container's entry under the hash of its name, which holds a whole file of it.
    virtual void loadFromMemory(std::string_view /*name*/, const FResourceContainer& /*container*/) {}
    /// Gives back, through the cache, every resource that this one holds.
    virtual void releaseReferences() = 0;

    ResourceKey key() const { return ResourceKey::of(m_nameHash, m_serial); }
    std::uint32_t nameHash() const { return m_nameHash; }
    std::uint32_t serial() const { return m_serial; }
    /// The path that it was loaded from.
    const std::string& name() const { return m_name; }
    std::int32_t referenceCount() const { return m_references.load(); }
    /// The resource that this one takes the place of, while the cache has the replacement pending.
    FSceneResource* source() const { return m_source; }

protected:
    explicit FSceneResource(FSceneResourceCache& cache) : m_cache(cache) {}

    FSceneResourceCache& cache() const { return m_cache; }
    /// The whole file, through the cache's file service; none when there is no such file.
    std::optional<Bytes> readFile(std::string_view path) const;
    /// Reads the whole file on the file service's thread, which tells this resource's `onLoaded`: the read is
    /// kept in `pending` before it starts, and cancelled there.
    void readFileInBackground(std::string_view path, std::shared_ptr<FPendingRead>& pending);
    /// An entry without the words that lead it in its kind's container form; what is left when it is shorter.
    static ByteView after(ByteView entry, std::size_t leading)
    {
        return entry.subspan(std::min(leading, entry.size()));
    }
    /// The file as `File::read` parses it, with what else that takes; none when it is missing, short or inconsistent.
    template <class File, class... Extras>
    std::optional<File> readFileAs(std::string_view path, const Extras&... extras) const
    {
        const std::optional<Bytes> bytes = readFile(path);
        if (!bytes)
            return std::nullopt;
        return parseAs<File>(*bytes, extras...);
    }
    /// The bytes as `File::read` parses them; none when they are short or inconsistent.
    template <class File, class... Extras>
    static std::optional<File> parseAs(ByteView bytes, const Extras&... extras)
    {
        try {
            if constexpr (requires { File::read(bytes, extras..., ReaderOf::k_sceneLibrary); })
                return File::read(bytes, extras..., ReaderOf::k_sceneLibrary);
            else
                return File::read(bytes, extras...);
        } catch (const FDebug::LoomcraftException&) {
            return std::nullopt;
        }
    }

private:
    friend FSceneResourceCache;

    FSceneResourceCache& m_cache;
    std::uint32_t m_serial = 0;
    std::uint32_t m_nameHash = 0;
    std::atomic<std::int32_t> m_references = 0;
    FSceneResource* m_source = nullptr;
    std::string m_name;
};
