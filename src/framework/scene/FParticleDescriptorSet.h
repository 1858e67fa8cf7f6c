#pragma once

#include "framework/scene/FParticleDescriptor.h"
#include "framework/scene/FParticleSystem.h"

#include <memory>

/// The particle effects of an XML section, in order. The scene renderer keeps one; emitters use the particle systems
/// made from it.
class FParticleDescriptorSet {
public:
    /// Its particle systems are made with the cache, though not entered in it.
    explicit FParticleDescriptorSet(FSceneResourceCache& cache) : m_cache(&cache) {}

    /// Reading replaces every descriptor, and then every particle system; a damaged list (one too short) raises a
    /// file failure and leaves both as they were.
    void serialize(FXmlSerializer& xml);

    const std::vector<FParticleDescriptor>& descriptors() const { return m_descriptors; }
    /// One for each descriptor, in the same order.
    const std::vector<std::unique_ptr<FParticleSystem>>& particleSystems() const { return m_particleSystems; }

private:
    /// One particle system for each descriptor, in their order, in place of those there were.
    void rebuildParticleSystems();

    FSceneResourceCache* m_cache;
    std::vector<FParticleDescriptor> m_descriptors;
    std::vector<std::unique_ptr<FParticleSystem>> m_particleSystems;
};
