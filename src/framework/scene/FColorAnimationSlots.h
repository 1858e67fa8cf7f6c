#pragma once

#include "framework/scene/FPlayController.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class FVertexColorAnimation;
struct FRenderContext3D;

/// Up to three vertex-colour animations that a model runs over its own at once, each fading in or out over a
/// while. Every update starts the model's colours afresh from its base colours and adds each slot's, scaled by how
/// far its fade has come. A slot holds no reference to its animation: whoever starts it keeps the animation alive
/// until the slot has finished.
class FColorAnimationSlots {
public:
    /// One colour for each vertex of each mesh of the owner.
    using Buffers = std::vector<std::vector<std::uint32_t>>;

    /// What the slots need of the model whose meshes they colour.
    class Owner {
    public:
        /// Makes one buffer for each mesh, holding its base colours.
        virtual void copyVertexColours(FRenderContext3D& context, Buffers& buffers) = 0;
        /// Adds an animation's current colours into the buffers.
        virtual void addVertexColours(const FVertexColorAnimation& animation, Buffers& buffers) = 0;
        /// Writes the buffers into the meshes.
        virtual void writeVertexColours(const Buffers& buffers) = 0;
        /// Takes the animation as its own, once the slot that fades it in is done.
        virtual void adoptColorAnimation(FVertexColorAnimation& animation) = 0;

    protected:
        ~Owner() = default;
    };

    enum class Fade {
        k_in,
        k_out,
    };

    struct Slot {
        FVertexColorAnimation* animation = nullptr; ///< None while the slot is free.
        FPlayController controller;
        Fade fade = Fade::k_out;
        float brightness = 0;
        float durationMs = 0;
        float elapsedMs = 0;

        bool isDone() const { return elapsedMs >= durationMs; }
    };
    static constexpr std::size_t k_slotCount = 3;

    explicit FColorAnimationSlots(Owner& owner) : m_owner(owner) {}

    /// Starts the animation in a free slot, and gives that slot, whose controller the caller may set up; none when
    /// all are taken. With `becomesBase` the animation becomes the owner's own once it has faded in and no other
    /// slot is still fading.
    Slot* start(FVertexColorAnimation& animation, Fade fade, float durationMs, bool becomesBase = false);
    bool isActive() const { return m_activeCount != 0; }
    std::size_t activeCount() const { return m_activeCount; }
    std::span<const Slot, k_slotCount> slots() const { return m_slots; }
    const Buffers& buffers() const { return m_buffers; }

    /// Steps every slot, and mixes the owner's colours afresh into the buffers. False, doing nothing, when no slot
    /// is active.
    bool update(FRenderContext3D& context, std::span<const std::uint32_t> sourceColors, float elapsedMs);
    /// After an update: frees the slots whose fade is done, and writes the colours into the owner's meshes, or,
    /// when the one fading in the base animation is done and none is still fading, hands that animation over.
    void collect();

private:
    Owner& m_owner;
    FVertexColorAnimation* m_base = nullptr;
    bool m_baseDone = false; ///< Its fade is done, but another slot is still fading.
    std::size_t m_activeCount = 0;
    Buffers m_buffers;
    std::array<Slot, k_slotCount> m_slots;
};
