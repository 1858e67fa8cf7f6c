#pragma once

#include "platform/DrawingDevice.h"

#include <epoxy/gl.h>

namespace platform {

/// The picture that a frame is drawn into, with its depth buffer.
class GlTarget {
public:
    /// Throws std::runtime_error when the driver refuses.
    GlTarget(FSize size, int samples);
    /// A copy of the window's picture, in the window's order of channels and with its rows in the order that the driver
    /// keeps the window's, so that it goes back into the window as it is, with no pass over its pixels: a depth of
    /// `depthFormat`, which must be the window's, at one sample.
    GlTarget(FSize size, GLenum depthFormat);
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
    /// Between a copy of the window and the same part of the window, which they leave bound. The part's rows count
    /// from the top, as the picture's do. Colour and depth unless `buffers` says otherwise.
    void copyFromWindow(const FRect& area, GLbitfield buffers = k_colourAndDepth) const;
    void copyIntoWindow(const FRect& area, GLbitfield buffers = k_colourAndDepth) const;

    static constexpr GLbitfield k_colourAndDepth = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

private:
    GLuint makeFramebuffer();
    void attach(GLenum attachment, GLenum format, int samples);
    void attachTexture(GLenum format, GLenum order);
    void bindForReading() const;
    void throwIfIncomplete(const char* failure);
    void release();

    FSize m_size;
    GLuint m_drawn = 0;
    GLuint m_resolved = 0; ///< The same as `m_drawn` without multisampling.
    GLuint m_picture = 0;  ///< What `m_resolved` draws into.
    std::vector<GLuint> m_renderbuffers;
};

/// The bottom-left part of that size of the framebuffer bound for reading, top row first.
Picture readFramebuffer(FSize size);

} // namespace platform
