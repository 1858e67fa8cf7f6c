#pragma once

#include "framework/scene/FParticleManager.h"
#include "framework/scene/FParticleSystem.h"
#include "framework/scene/FSceneModel.h"

#include <memory>

/// A model that, in place of meshes, releases particles from a point: each frame of its system's window it sends the
/// system's number of them out around its axis, into a pool of the view's particle manager; then it ages, moves and
/// draws every particle of its pool as a small square that faces the camera, or lies flat.
class FSceneEmitter final : public FSceneModel {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_emitter;
    static constexpr std::size_t k_verticesPerParticle = 6;
    /// The most that are drawn: a pool may hold more, which still age.
    static constexpr std::size_t k_maxParticles = 1000;

    explicit FSceneEmitter(FSceneResourceCache& cache) : FSceneModel(cache) {}

    ResourceKind kind() const override { return k_kind; }
    /// A missing or damaged file fails the emitter.
    void load(std::string_view path) override;
    /// From the first byte, its materials from the same container; never drawn in front.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    /// Its materials, and those of its particle system.
    void releaseReferences() override;

    /// Spawns, then ages and moves the particles of its pool, and writes them into the pool's mesh.
    void update(FRenderContext3D& context) override;
    /// Makes the pool's mesh.
    void prepare(FRenderer& renderer) override;
    void draw(FRenderer& renderer) override;

    /// The particles of this frame, when the frame lies in the system's window.
    void spawn(FRenderContext3D& context);

    FParticleSystem* particleSystem() const { return m_particleSystem.get(); }
    /// Its rows are the emitter's axes; particles leave around the second.
    const FMatrix4& emitterMatrix() const { return m_emitterMatrix; }
    FVector3 particleOrigin() const { return m_origin; }
    std::uint16_t poolIndex() const { return m_poolIndex; }
    void setPoolIndex(std::uint16_t index) { m_poolIndex = index; }

private:
    /// The file's fields, or the entry's; false when they are cut short.
    bool take(ByteView bytes, const FResourceContainer* container);
    /// Off the axis by the system's angle, give or take its spread, and round it by the plane angle.
    FVector3 emissionDirection();
    /// Clears the effect's texture switches, lets the first material apply itself, and reads which it turned on.
    void applyFirstMaterial(FRenderContext3D& context, bool createTextures);
    /// Ages and moves the pool's particles, or only those not yet aged, and writes them all, the farthest from the
    /// view first.
    void writeParticles(FParticleManager::Pool& pool, FVector3 right, FVector3 up, const FMatrix4& view, bool ageAll);

    std::unique_ptr<FParticleSystem> m_particleSystem;
    FMatrix4 m_emitterMatrix;
    std::uint16_t m_poolIndex = 0;
    FVector3 m_origin;
    bool m_baseTexture = false;
    bool m_opacityTexture = false;
};
