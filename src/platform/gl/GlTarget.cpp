#include "platform/gl/GlTarget.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

GlTarget::GlTarget(FSize size, int samples) : m_size(size)
{
    m_drawn = m_resolved = makeFramebuffer();
    attachTexture();
    if (samples > 1) {
        m_drawn = makeFramebuffer();
        attach(GL_COLOR_ATTACHMENT0, GL_RGB8, samples);
    }
    attach(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, samples > 1 ? samples : 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("No framebuffer of the picture's size");
}

GlTarget::~GlTarget()
{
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

void GlTarget::attachTexture()
{
    glGenTextures(1, &m_picture);
    glBindTexture(GL_TEXTURE_2D, m_picture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, m_size.width, m_size.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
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

} // namespace platform
