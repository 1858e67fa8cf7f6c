#include "framework/scene/FParticleManager.h"

FParticleManager::FParticleManager(const std::vector<FParticleSystem*>& systems) : m_pools(systems.size())
{
    for (std::size_t n = 0; n < systems.size(); ++n)
        m_pools[n].system = systems[n];
}

FParticleManager::Pool* FParticleManager::findPool(std::size_t n)
{
    return n < m_pools.size() ? &m_pools[n] : nullptr;
}

platform::Mesh* FParticleManager::vertexBuffer(std::size_t n)
{
    const Pool* pool = findPool(n);
    return pool ? pool->vertexBuffer.get() : nullptr;
}

void FParticleManager::setVertexBuffer(std::size_t n, std::unique_ptr<platform::Mesh> buffer)
{
    if (Pool* pool = findPool(n))
        pool->vertexBuffer = std::move(buffer);
}

void FParticleManager::addParticles(std::vector<Particle> particles, std::size_t n)
{
    if (Pool* pool = findPool(n))
        pool->particles.insert(pool->particles.end(), particles.begin(), particles.end());
}
