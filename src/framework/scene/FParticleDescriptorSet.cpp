#include "framework/scene/FParticleDescriptorSet.h"

#include "framework/files/FXmlSerializer.h"

void FParticleDescriptorSet::serialize(FXmlSerializer& xml)
{
    if (!xml.isReading())
        return xml.serialize("partDescriptors", m_descriptors);
    // Each descriptor starts from the defaults, not from the one it replaces.
    m_descriptors.clear();
    xml.serialize("partDescriptors", m_descriptors);
    rebuildParticleSystems();
}

void FParticleDescriptorSet::rebuildParticleSystems()
{
    // The particle system has yet to join the library; its set-up from each descriptor belongs here.
}
