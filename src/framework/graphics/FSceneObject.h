#pragma once

#include <atomic>
#include <cstdint>

class FRenderer;

/// What a 3D object shows the renderer: a flag word that loader threads and the scene share, and the two steps of
/// its drawing, each of which clears the busy bit when it is done.
class FSceneObject {
public:
    /// The bits of the flag word.
    enum Flag : std::uint32_t {
        k_busy = 1, ///< Being worked on elsewhere: the scene skips it.
        k_visible = 2,
        k_prepared = 4, ///< Its device objects are made.
        k_inFront = 8,  ///< Sorted before everything else.
        k_materialsChanged = 16,
    };

    virtual ~FSceneObject() = default;

    /// Makes the device objects, once.
    virtual void prepare(FRenderer& renderer) = 0;
    virtual void draw(FRenderer& renderer) = 0;

    std::atomic<std::uint32_t>& flags() { return m_flags; }
    bool hasFlag(Flag flag) const { return (m_flags.load() & flag) != 0; }
    void setFlag(Flag flag) { m_flags.fetch_or(flag); }
    void clearFlag(Flag flag) { m_flags.fetch_and(~static_cast<std::uint32_t>(flag)); }

private:
    std::atomic<std::uint32_t> m_flags = 0;
};
