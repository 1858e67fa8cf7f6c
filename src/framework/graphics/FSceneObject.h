#pragma once

#include <atomic>
#include <cstdint>

class FRenderer;

/// What a 3D object shows the renderer: a flag word that loader threads and the scene share, and the two steps of
/// its drawing, each of which clears the busy bit when it is done.
class FSceneObject {
public:
    /// Bits of `flags`; the renderer and the drawing own the first three.
    enum Flag : std::uint32_t {
        k_busy = 1, ///< Being worked on: the scene skips it.
        k_visible = 2,
        k_prepared = 4,          ///< Its device objects are made.
        k_inFront = 8,           ///< Sorted as if it were nearer than everything else.
        k_materialsChanged = 16, ///< The drawing is to make its meshes' layouts again.
    };

    FSceneObject() = default;
    FSceneObject(const FSceneObject&) = delete;
    FSceneObject& operator=(const FSceneObject&) = delete;
    virtual ~FSceneObject() = default;

    /// Makes the device objects, once.
    virtual void prepare(FRenderer& renderer) = 0;
    virtual void draw(FRenderer& renderer) = 0;

    std::uint32_t flags() const { return m_flags.load(); }
    void setFlags(std::uint32_t bits) { m_flags.fetch_or(bits); }
    void clearFlags(std::uint32_t bits) { m_flags.fetch_and(~bits); }

private:
    std::atomic<std::uint32_t> m_flags = 0;
};
