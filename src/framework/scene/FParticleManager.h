#pragma once

#include "framework/core/FMath.h"
#include "framework/scene/FFrameLatch.h"
#include "framework/scene/FParticleSystem.h"
#include "platform/DrawingDevice.h"

#include <list>
#include <memory>
#include <vector>

/// The scene's live particles, in pools: each pool has the particle system that ages and draws them, the particles
/// themselves, and the mesh they are drawn with. Emitters add particles to a pool by its number, and several may share
/// one: its particles age and draw once a frame, however many of them update and draw it. A view that is to show
/// particles carries a manager in its render context.
class FParticleManager {
public:
    /// One particle, from its birth until it outlives its system's life span.
    struct Particle {
        std::uint32_t age = 0; ///< In updates.
        FVector3 position;
        FVector3 direction; ///< What it moves by at speed 1.
        FParticleSystem::Colour initialColour{};
        float initialSize = 0;
    };

    struct Pool {
        FParticleSystem* system = nullptr;
        std::list<Particle> particles;
        std::unique_ptr<platform::Mesh> vertexBuffer;
        /// Aged and drawn once a frame, however many emitters share it.
        FFrameLatch aging;
        FFrameLatch drawing;
    };

    /// A pool for each system, in order. The systems must outlive the manager.
    explicit FParticleManager(const std::vector<FParticleSystem*>& systems);

    /// None past the last pool.
    Pool* findPool(std::size_t n);
    platform::Mesh* vertexBuffer(std::size_t n);
    void setVertexBuffer(std::size_t n, std::unique_ptr<platform::Mesh> buffer);
    /// Nothing past the last pool.
    void addParticles(std::vector<Particle> particles, std::size_t n);

private:
    std::vector<Pool> m_pools;
};
