#pragma once

#include "platform/DrawingDevice.h"

#include <epoxy/gl.h>

#include <string>

namespace platform {

/// The one shader, compiled for one kind of draw. A software rasteriser pays for a branch on every pixel, so the
/// choices that reach the pixels are made when it is compiled. It goes with its context.
class GlProgram {
public:
    enum Geometry { k_flat, k_mesh };
    enum Tint {
        k_tinted,
        /// Every corner is white, so the texture is taken as it is.
        k_untinted,
        /// The corners of each triangle share one colour, which its pixels take from one corner rather than mixing
        /// the three.
        k_evenTint,
    };

    /// Throws std::runtime_error with the compiler's words. An opaque mesh program throws no pixel away, so that its
    /// depth test can come before the rest of its work. A flat program that is untinted or evenly tinted gives the
    /// pixels that a tinted one would, for less work on each.
    GlProgram(Geometry geometry, bool textured, bool opaque = false, Tint tint = k_tinted);

    /// Tells the bound vertex array that the bound buffer holds FlatVertex or MeshVertex records.
    static void describeVertices(Geometry geometry);

    void useFlat(FSize picture) const;
    void useMesh(const MeshState& state) const;

private:
    struct Uniforms {
        GLint pixelScale, modelView, projection, sphereMap, textureAlphaOnly;
        GLint lightKind, lightPosition, lightDirection, lightReach, sceneAmbient, ambient, diffuse;
    };

    void setLight(const Light& light, const MeshState& state) const;

    GLuint m_name;
    Uniforms m_uniforms{};
};

/// Compiles the preamble and the text as a shader of the stage, and attaches it; a failure that says why otherwise.
void attachShader(GLuint program, GLenum stage, const std::string& preamble, const char* text);

} // namespace platform
