#pragma once

#include "framework/scene/FParticleDescriptor.h"

/// The particle effects of an XML section, in order. The scene renderer keeps one; emitters use the particle systems
/// made from it.
class FParticleDescriptorSet {
public:
    /// Reading replaces every descriptor, and then every particle system.
    void serialize(FXmlSerializer& xml);

    const std::vector<FParticleDescriptor>& descriptors() const { return m_descriptors; }

private:
    /// One particle system for each descriptor, in their order, in place of those there were.
    void rebuildParticleSystems();

    std::vector<FParticleDescriptor> m_descriptors;
};
