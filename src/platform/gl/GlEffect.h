#pragma once

#include "platform/DrawingDevice.h"

#include <epoxy/gl.h>

namespace platform {

/// The shaded effect: a program for each of its techniques, compiled when the effect is first asked for, since a
/// software rasteriser pays for a branch on every pixel. Each program takes the parameters that it uses by their
/// place in the effect's list. It goes with its context.
class GlEffect {
public:
    /// Throws std::runtime_error with the compiler's words.
    GlEffect();

    /// False when the technique is not the effect's, a parameter that it reads is missing, or a texture's context has
    /// gone.
    bool accepts(const ShadedDraw& draw) const;
    /// Uses the draw's program with its parameters, and binds their textures, for a draw that it accepts.
    void use(const ShadedDraw& draw) const;

private:
    struct Binding {
        std::size_t parameter;
        GLint location;
        GLenum type;
        GLint unit; ///< Of a texture; -1 for a number.
    };
    struct Technique {
        GLuint program;
        std::vector<Binding> bindings;
    };

    static Technique make(std::string_view technique);

    std::vector<Technique> m_techniques;
};

} // namespace platform
