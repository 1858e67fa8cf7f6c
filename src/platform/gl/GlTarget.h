#pragma once

#include "platform/DrawingDevice.h"

#include <epoxy/gl.h>

namespace platform {

/// The picture that a frame is drawn into, with its depth buffer.
class GlTarget {
public:
    /// Throws std::runtime_error when the driver refuses.
    GlTarget(FSize size, int samples);
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    FSize size() const { return m_size; }
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_drawn); }

    /// The finished picture as a texture, bottom row first. It is sampled linearly unless a sampler says otherwise.
    GLuint resolve() const;
    Picture read() const;
    /// Copies colour and depth into the same part of another target of the same size and samples. Rows count from the
    /// bottom. Leaves the two bound for reading and drawing.
    void copyInto(const GlTarget& other, const FRect& area) const;

private:
    GLuint makeFramebuffer();
    void attach(GLenum attachment, GLenum format, int samples);
    void attachTexture();
    void bindForReading() const;

    FSize m_size;
    GLuint m_drawn = 0;
    GLuint m_resolved = 0; ///< The same as `m_drawn` without multisampling.
    GLuint m_picture = 0;  ///< What `m_resolved` draws into.
    std::vector<GLuint> m_renderbuffers;
};

/// The bottom-left part of that size of the framebuffer bound for reading, top row first.
Picture readFramebuffer(FSize size);

} // namespace platform
