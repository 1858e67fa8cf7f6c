#include "platform/gl/GlReleaseQueue.h"

namespace platform {

void GlReleaseQueue::queueRelease(const GlObjects& objects)
{
    const std::lock_guard lock(m_mutex);
    m_queued.push_back(objects);
}

void GlReleaseQueue::flush()
{
    const std::lock_guard lock(m_mutex);
    for (const GlObjects& objects : m_queued) {
        glDeleteTextures(1, &objects.texture);
        glDeleteVertexArrays(1, &objects.vertexArray);
        glDeleteBuffers(1, &objects.vertexBuffer);
        glDeleteBuffers(1, &objects.indexBuffer);
        m_bytesInUse -= objects.bytes;
        if (objects.texture != 0)
            m_texturesDeleted += objects.bytes;
    }
    m_queued.clear();
}

void GlReleaseQueue::flushTextures()
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_queued, [this](const GlObjects& objects) {
        if (objects.texture == 0 || objects.vertexArray != 0)
            return false;
        glDeleteTextures(1, &objects.texture);
        m_bytesInUse -= objects.bytes;
        m_texturesDeleted += objects.bytes;
        return true;
    });
}

bool GlReleaseQueue::haveTexturesGone(std::int64_t bytes)
{
    const std::int64_t deleted = m_texturesDeleted;
    if (deleted < bytes)
        return false;
    // Less what was counted, so that what another thread deletes meanwhile counts towards the next time.
    m_texturesDeleted -= deleted;
    return true;
}

} // namespace platform
