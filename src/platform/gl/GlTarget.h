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
    /// What is drawn into.
    GLuint framebuffer() const { return m_drawn; }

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

/// A copy of the colour of a framebuffer, or of part of it, to be put back into the same place, or a picture drawn to
/// be put into one. Without multisampling it is a texture.
class GlColorCopy {
public:
    GlColorCopy(FSize size, int samples);
    ~GlColorCopy() { release(); }
    GlColorCopy(const GlColorCopy&) = delete;
    GlColorCopy& operator=(const GlColorCopy&) = delete;

    FSize size() const { return m_size; }
    /// Without multisampling, the copy's texture, bottom row first; 0 with it.
    GLuint texture() const { return m_texture; }
    /// For drawing into the copy.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }
    /// Rows count from the bottom. Both leave the two framebuffers bound for reading and drawing.
    void takeFrom(GLuint framebuffer, const FRect& area) const;
    void putInto(GLuint framebuffer, const FRect& area) const;

private:
    void release();

    FSize m_size;
    GLuint m_framebuffer = 0;
    GLuint m_texture = 0;
    GLuint m_renderbuffer = 0;
};

/// The bottom-left part of that size of the framebuffer bound for reading, top row first.
Picture readFramebuffer(FSize size);

} // namespace platform
