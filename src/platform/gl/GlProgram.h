#pragma once

#include "platform/DrawingDevice.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <span>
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
    /// Sets only the uniforms that differ from what the program holds; `inUse` where it is already the one in use.
    void useMesh(const MeshState& state, bool inUse = false) const;

private:
    /// A uniform of the mesh program and the values that the program holds in it, bit for bit, as this last set them:
    /// a draw sets only those that it changes.
    struct Uniform {
        GLint location = -1;
        mutable std::array<std::uint32_t, 16> held{};
        mutable bool isSet = false;

        /// Holds the values, and says whether they differ from those held.
        bool changesTo(std::span<const float> values) const;
        bool changesTo(int value) const;
    };
    struct Uniforms {
        GLint pixelScale;
        Uniform modelView, normalTurn, projection, sphereMap, textureAlphaOnly;
        Uniform lightKind, lightPosition, lightDirection, lightReach, sceneAmbient, ambient, diffuse;
    };

    void setLight(const Light& light, const MeshState& state) const;

    GLuint m_name;
    Uniforms m_uniforms{};
};

/// Compiles the preamble and the text as a shader of the stage, and attaches it; a failure that says why otherwise.
void attachShader(GLuint program, GLenum stage, const std::string& preamble, const char* text);

} // namespace platform
