#include "platform/gl/GlTarget.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {

/// The driver keeps the window's rows from the top down and a framebuffer's from the bottom up. Blitted upside down in
/// the library's terms, the rows stay in the driver's order, so that the copy is the window's pixels byte for byte.
/// `area` counts its rows from the top.
void blitWindow(GLuint copy, const FRect& area, int height, bool intoWindow, GLbitfield buffers)
{
    const std::array window{area.left, height - area.bottom, area.right, height - area.top};
    const std::array kept{area.left, area.bottom, area.right, area.top};
    const auto& [from, to] = intoWindow ? std::pair(kept, window) : std::pair(window, kept);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, intoWindow ? copy : 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, intoWindow ? 0 : copy);
    glBlitFramebuffer(from[0], from[1], from[2], from[3], to[0], to[1], to[2], to[3], buffers, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace

GlTarget::GlTarget(FSize size, int samples) : m_size(size)
{
    m_drawn = m_resolved = makeFramebuffer();
    attachTexture(GL_RGB8, GL_RGB);
    if (samples > 1) {
        m_drawn = makeFramebuffer();
        attach(GL_COLOR_ATTACHMENT0, GL_RGB8, samples);
    }
    attach(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, samples > 1 ? samples : 0);
    throwIfIncomplete("No framebuffer of the picture's size");
}

GlTarget::GlTarget(FSize size, GLenum depthFormat) : m_size(size)
{
    m_drawn = m_resolved = makeFramebuffer();
    // An unsized colour takes the order that it is given in; the window's alpha, if any, goes unused, but without one
    // the driver would give it a format that it copies pixel by pixel.
    attachTexture(GL_RGBA, GL_BGRA);
    attach(GL_DEPTH_ATTACHMENT, depthFormat, 0);
    throwIfIncomplete("No copy of the window's size");
}

GlTarget::~GlTarget()
{
    release();
}

void GlTarget::throwIfIncomplete(const char* failure)
{
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        return;
    // A constructor that throws has no destructor to run, so what the driver made for it goes here.
    release();
    throw std::runtime_error(failure);
}

void GlTarget::release()
{
    // Without multisampling the two are one framebuffer, deleted once.
    if (m_drawn != m_resolved)
        glDeleteFramebuffers(1, &m_drawn);
    glDeleteFramebuffers(1, &m_resolved);
    glDeleteRenderbuffers(static_cast<GLsizei>(m_renderbuffers.size()), m_renderbuffers.data());
    glDeleteTextures(1, &m_picture);
}

GLuint GlTarget::makeFramebuffer()
{
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    return name;
}

void GlTarget::attach(GLenum attachment, GLenum format, int samples)
{
    GLuint& name = m_renderbuffers.emplace_back();
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, m_size.width, m_size.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
}

void GlTarget::attachTexture(GLenum format, GLenum order)
{
    glGenTextures(1, &m_picture);
    glBindTexture(GL_TEXTURE_2D, m_picture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, format, m_size.width, m_size.height, 0, order, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_picture, 0);
}

void GlTarget::bindForReading() const
{
    if (m_drawn != m_resolved) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawn);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolved);
        glBlitFramebuffer(0, 0, m_size.width, m_size.height, 0, 0, m_size.width, m_size.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolved);
}

GLuint GlTarget::resolve() const
{
    bindForReading();
    return m_picture;
}

Picture GlTarget::read() const
{
    bindForReading();
    Picture picture = readFramebuffer(m_size);
    bind();
    return picture;
}

Picture readFramebuffer(FSize size)
{
    Picture picture{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size.width * size.height))};
    glReadPixels(0, 0, size.width, size.height, GL_BGRA, GL_UNSIGNED_BYTE, picture.pixels.data());
    const auto row = [&](int y) { return picture.pixels.begin() + y * size.width; };
    for (int y = 0; y < size.height / 2; ++y)
        std::swap_ranges(row(y), row(y + 1), row(size.height - 1 - y));
    return picture;
}

void GlTarget::copyInto(const GlTarget& other, const FRect& area) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawn);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.m_drawn);
    glBlitFramebuffer(area.left, area.top, area.right, area.bottom, area.left, area.top, area.right, area.bottom,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void GlTarget::copyFromWindow(const FRect& area, GLbitfield buffers) const
{
    blitWindow(m_drawn, area, m_size.height, false, buffers);
}

void GlTarget::copyIntoWindow(const FRect& area, GLbitfield buffers) const
{
    blitWindow(m_drawn, area, m_size.height, true, buffers);
}

} // namespace platform
