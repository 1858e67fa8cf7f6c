#pragma once

#include <epoxy/gl.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

/// The OpenGL objects that one texture or mesh is made of. Names that are 0 are not in use.
struct GlObjects {
    GLuint texture = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::int64_t bytes = 0;
};

/// Where textures and meshes leave their objects when they die, on whatever thread, for the main thread to delete.
/// They share it with the device, and it tells them when their context has gone.
class GlReleaseQueue {
public:
    void countIn(const GlObjects& objects) { m_bytesInUse += objects.bytes; }
    std::int64_t bytesInUse() const { return m_bytesInUse; }

    void queueRelease(const GlObjects& objects);
    /// Main thread only.
    void flush();
    /// On a context that shares the main one's objects: deletes the textures queued so far. Meshes stay queued, since
    /// their vertex arrays are the main context's alone.
    void flushTextures();

    /// Whether the textures deleted, on any thread, since it last said so come to `bytes` or more.
    bool haveTexturesGone(std::int64_t bytes);

    /// The context is about to go, and takes all its objects with it.
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }

private:
    std::mutex m_mutex;
    std::vector<GlObjects> m_queued;
    std::atomic<std::int64_t> m_bytesInUse = 0;
    std::atomic<std::int64_t> m_texturesDeleted = 0;
    std::atomic<bool> m_closed = false;
};

} // namespace platform
