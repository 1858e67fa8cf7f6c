#include "platform/gl/GlEffect.h"

#include "platform/ShadedEffect.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlTexture.h"

#include <fmt/core.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace platform {
namespace {

/// What each technique does: lit or flat, which textures it reads, and whether it adds the rim light.
struct TechniqueKind {
    std::string_view name;
    bool lit, base, opacity, mixed, rim;
};

constexpr TechniqueKind k_kinds[] = {
    {"RenderScene", true, false, false, false, false},
    {"RenderStageUnTextured", true, false, false, false, false},
    {"RenderStageDiffTexture", true, true, false, false, false},
    {"RenderStageOpacTexture", true, false, true, false, false},
    {"RenderStageTwoTexture", true, true, true, false, false},
    {"RenderStageMixTextures", true, false, false, true, false},
    {"RenderParticlesUnTextured", false, false, false, false, false},
    {"RenderParticlesDiffTex", false, true, false, false, false},
    {"RenderParticlesOpacTex", false, false, true, false, false},
    {"RenderParticlesDiffOpacTex", false, true, true, false, false},
    {"RenderAvatarTextured", true, true, false, false, false},
    {"RenderAvatarTexturedRWS", true, true, false, false, true},
    // Chosen for a surface whose only texture is its opacity.
    {"RenderAvatarTexturedOpacRWS", true, false, true, false, true},
    {"RenderAvatarTexturedRWSMix", true, false, false, true, true},
};

// Row-major matrices for row vectors are, element for element, GLSL's column-major ones for column vectors, so that
// m[i][j] here is row i, column j of the matrix as the scene wrote it.
constexpr const char* k_vertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in vec3 normal;
out vec2 baseTexel, secondTexel, opacityTexel;
out vec4 tint;
out vec3 glow; // Added over the textures: the highlight and the rim.

uniform mat4 g_mWorld, g_mView, g_mProj, g_mUvMatD1, g_mUvMatD2, g_mUvMatOp;
uniform bool g_bUvAnim;
uniform vec4 g_MaterialDiffuseColor;
uniform float g_fOpacity;

#if LIT
uniform vec4 g_MaterialAmbientColor, g_MaterialSpecularColor;
uniform int g_LightNum;
uniform vec4 g_LightPos, g_LightDir, g_LightDiffuse, g_LightAmbient, g_LightSpecular, g_CameraPosition;
uniform vec4 g_fRangePhiTheta, g_fAttenFalloff, g_mutiplierSpecPower, g_strenghtTopBottomDrop;
uniform bool g_specular, g_difBlack;
#if RIM
uniform bool g_rim;
uniform vec4 g_rimColor, g_rimPowerGlossMaMPower;
#endif

// How much of the light reaches a place, and the way to it. A directional light, which has no attenuation, reaches
// everywhere alike. A point light or a spot reaches as far as its range, weakened over the distance as its
// attenuation says; a spot, which has cones, only inside its outer cone, fading out from its inner one by its falloff.
float reach(vec3 place, out vec3 toLight)
{
    vec3 along = normalize(g_LightDir.xyz + vec3(0.0, 0.0, 1e-9));
    toLight = -along;
    if (g_fAttenFalloff.xyz == vec3(0.0))
        return 1.0;
    float span = max(distance(g_LightPos.xyz, place), 1e-6);
    toLight = (g_LightPos.xyz - place) / span;
    if (span > g_fRangePhiTheta.x)
        return 0.0;
    float strength = 1.0 / max(dot(g_fAttenFalloff.xyz, vec3(1.0, span, span * span)), 1e-6);
    if (g_fRangePhiTheta.y <= 0.0)
        return strength;
    float outer = cos(g_fRangePhiTheta.y / 2.0), inner = cos(g_fRangePhiTheta.z / 2.0);
    float inside = clamp((dot(-toLight, along) - outer) / max(inner - outer, 1e-6), 0.0, 1.0);
    if (inside <= 0.0)
        return 0.0;
    return strength * (g_fAttenFalloff.w == 1.0 ? inside : pow(inside, g_fAttenFalloff.w));
}

// Carries a normal so that it stays square to the surface that the matrix carries: a turn with an even scale,
// mirrored or not, carries it itself; any other matrix by its cofactors (its inverse, transposed, times its
// determinant, whose sign is taken away). The length is the caller's to take away.
vec3 carried(mat3 m, vec3 normal)
{
    float scale = dot(m[0], m[0]), tolerance = 1e-5 * scale;
    bool even = abs(dot(m[1], m[1]) - scale) <= tolerance && abs(dot(m[2], m[2]) - scale) <= tolerance &&
                abs(dot(m[0], m[1])) <= tolerance && abs(dot(m[1], m[2])) <= tolerance &&
                abs(dot(m[2], m[0])) <= tolerance;
    if (even)
        return m * normal;
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    return (dot(m[0], cofactors[0]) < 0.0 ? -1.0 : 1.0) * (cofactors * normal);
}

vec3 lit(vec3 place, vec3 facing, vec3 surface)
{
    glow = vec3(0.0);
    if (g_LightNum == 0)
        return surface;
    vec3 toLight;
    float strength = reach(place, toLight);
    vec3 toEye = normalize(g_CameraPosition.xyz - place + vec3(0.0, 0.0, 1e-9));
    vec3 light = g_LightAmbient.rgb * g_MaterialAmbientColor.rgb;
    if (!g_difBlack)
        light += strength * g_mutiplierSpecPower.x * g_LightDiffuse.rgb * surface * max(dot(facing, toLight), 0.0);
    if (g_specular) {
        float shine = pow(max(dot(reflect(-toLight, facing), toEye), 0.0), max(g_mutiplierSpecPower.y, 1.0));
        glow += strength * g_strenghtTopBottomDrop.x * shine * g_LightSpecular.rgb * g_MaterialSpecularColor.rgb;
    }
#if RIM
    if (g_rim) {
        float edge = pow(1.0 - max(dot(facing, toEye), 0.0), max(g_rimPowerGlossMaMPower.x, 1e-3));
        glow += edge * g_rimPowerGlossMaMPower.y * g_rimColor.rgb;
    }
#endif
    return light;
}
#endif

// The texture's movement: turned about its centre, stretched, then shifted.
vec2 moved(mat4 m, vec2 texel)
{
    if (!g_bUvAnim)
        return texel;
    vec2 centre = vec2(m[0][2], m[0][3]);
    float angle = m[1][0];
    vec2 p = (texel - centre) * vec2(m[2][0], m[2][1]);
    p = mat2(cos(angle), sin(angle), -sin(angle), cos(angle)) * p;
    return p + centre + vec2(m[3][0], m[3][1]);
}

void main()
{
    vec4 place = g_mWorld * vec4(position, 1.0);
    vec4 surface = color * g_MaterialDiffuseColor;
#if LIT
    vec3 facing = carried(mat3(g_mWorld), normal);
    facing /= max(length(facing), 1e-6);
    tint = vec4(lit(place.xyz, facing, surface.rgb), surface.a);
#else
    tint = surface;
    glow = vec3(0.0);
#endif
    tint = clamp(tint, 0.0, 1.0);
    tint.a *= g_fOpacity;
    baseTexel = moved(g_mUvMatD1, uv);
    secondTexel = moved(g_mUvMatD2, uv);
    opacityTexel = moved(g_mUvMatOp, uv);

    gl_Position = g_mProj * (g_mView * place);
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
}
)";

constexpr const char* k_fragmentShader = R"(
in vec2 baseTexel, secondTexel, opacityTexel;
in vec4 tint;
in vec3 glow;
out vec4 pixel;
uniform sampler2D g_texBase, g_texBase2, g_texOpac;
uniform bool g_bBaseTex, g_bBaseTex2, g_bOpacTex;
uniform vec4 g_mixColor1, g_mixColor2;

void main()
{
    pixel = tint;
#if MIXED
    vec3 first = g_bBaseTex ? texture(g_texBase, baseTexel).rgb : vec3(1.0);
    vec3 second = g_bBaseTex2 ? texture(g_texBase2, secondTexel).rgb : vec3(1.0);
    pixel.rgb *= clamp(first * g_mixColor1.rgb + second * g_mixColor2.rgb, 0.0, 1.0);
    if (g_bOpacTex)
        pixel.a *= texture(g_texOpac, opacityTexel).r;
#else
    // A technique names the textures that its surface may have; the switches say which it has in this draw.
#if BASE
    if (g_bBaseTex)
        pixel *= texture(g_texBase, baseTexel);
#endif
#if OPACITY
    if (g_bOpacTex)
        pixel.a *= texture(g_texOpac, opacityTexel).r;
#endif
#endif
    pixel.rgb = min(pixel.rgb + glow, 1.0);
    // Blending alone would hide it, but it must not write its depth.
    if (pixel.a < 0.5 / 255.0)
        discard;
}
)";

GLuint compile(const TechniqueKind& kind)
{
    const std::string preamble =
        fmt::format("#version 330 core\n#define LIT {:d}\n#define BASE {:d}\n#define OPACITY {:d}\n#define MIXED "
                    "{:d}\n#define RIM {:d}\n",
                    kind.lit, kind.base, kind.opacity, kind.mixed, kind.rim);
    const GLuint program = glCreateProgram();
    try {
        attachShader(program, GL_VERTEX_SHADER, preamble, k_vertexShader);
        attachShader(program, GL_FRAGMENT_SHADER, preamble, k_fragmentShader);
    } catch (const std::runtime_error& failure) {
        throw std::runtime_error(fmt::format("{}: {}", kind.name, failure.what()));
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
        throw std::runtime_error(fmt::format("{} does not link", kind.name));
    return program;
}

} // namespace

GlEffect::GlEffect()
{
    for (const std::string_view technique : shadedEffect().techniques)
        m_techniques.push_back(make(technique));
}

GlEffect::Technique GlEffect::make(std::string_view technique)
{
    const auto kind = std::ranges::find(k_kinds, technique, &TechniqueKind::name);
    if (kind == std::end(k_kinds))
        throw std::runtime_error(fmt::format("No program for {}", technique));
    Technique made{compile(*kind), {}};
    glUseProgram(made.program);

    const auto& names = shadedEffect().parameters;
    GLint count = 0;
    glGetProgramiv(made.program, GL_ACTIVE_UNIFORMS, &count);
    GLint units = 0;
    for (GLint i = 0; i < count; ++i) {
        std::array<char, 64> name{};
        GLint size = 0;
        GLenum type = GL_NONE;
        glGetActiveUniform(made.program, static_cast<GLuint>(i), name.size(), nullptr, &size, &type, name.data());
        const auto parameter = std::ranges::find(names, std::string_view(name.data()));
        if (parameter == names.end())
            throw std::runtime_error(fmt::format("{} is no parameter of the effect", name.data()));
        const GLint location = glGetUniformLocation(made.program, name.data());
        const GLint unit = type == GL_SAMPLER_2D ? units++ : -1;
        if (unit >= 0)
            glUniform1i(location, unit);
        made.bindings.push_back({static_cast<std::size_t>(parameter - names.begin()), location, type, unit});
    }
    return made;
}

bool GlEffect::accepts(const ShadedDraw& draw) const
{
    if (draw.technique >= m_techniques.size())
        return false;
    return std::ranges::all_of(m_techniques[draw.technique].bindings, [&](const Binding& binding) {
        return binding.parameter < draw.parameters.size() &&
               (binding.unit < 0 || nameOf(draw.parameters[binding.parameter].texture));
    });
}

void GlEffect::use(const ShadedDraw& draw) const
{
    const Technique& technique = m_techniques[draw.technique];
    glUseProgram(technique.program);
    for (const Binding& binding : technique.bindings) {
        const ShadedValue& value = draw.parameters[binding.parameter];
        const float* numbers = value.numbers.data();
        switch (binding.type) {
        case GL_FLOAT_MAT4: glUniformMatrix4fv(binding.location, 1, GL_FALSE, numbers); break;
        case GL_FLOAT_VEC4: glUniform4fv(binding.location, 1, numbers); break;
        case GL_FLOAT: glUniform1f(binding.location, numbers[0]); break;
        case GL_BOOL: glUniform1i(binding.location, numbers[0] != 0); break;
        case GL_INT: glUniform1i(binding.location, static_cast<GLint>(numbers[0])); break;
        case GL_SAMPLER_2D:
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(binding.unit));
            glBindTexture(GL_TEXTURE_2D, *nameOf(value.texture));
            break;
        default: break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

} // namespace platform
