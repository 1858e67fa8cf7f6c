#include "platform/gl/GlProgram.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace platform {
namespace {

enum Attribute : GLuint { k_position, k_uv, k_color, k_normal };
constexpr int k_noLight = -1;

// Row-major matrices for row vectors are, element for element, GLSL's column-major ones for column vectors.
constexpr const char* k_vertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in vec3 normal;
INTERPOLATED out vec2 texel;
#if EVEN_TINT
flat out vec4 tint;
#else
INTERPOLATED out vec4 tint;
#endif

#if MESH
uniform mat4 modelView, projection;
uniform mat3 normalTurn; // Carries a normal as the model-view matrix carries its surface.
uniform bool sphereMap, textureAlphaOnly;
uniform int lightKind;
uniform vec3 lightPosition, lightDirection, sceneAmbient, ambient;
uniform vec4 lightReach; // Range, attenuation, and the cosines of half the inner and half the outer cone.
uniform vec4 diffuse;
const int POINT = 0, SPOT = 1, DIRECTIONAL = 2;

vec4 lit(vec3 place, vec3 facing)
{
    vec3 toLight = -lightDirection;
    float strength = 1.0;
    if (lightKind != DIRECTIONAL) {
        float span = max(distance(lightPosition, place), 1e-6);
        toLight = (lightPosition - place) / span;
        strength = span > lightReach.x ? 0.0 : 1.0 / max(lightReach.y * span, 1e-6);
    }
    if (lightKind == SPOT) {
        float inside = dot(-toLight, lightDirection) - lightReach.w;
        strength *= clamp(inside / max(lightReach.z - lightReach.w, 1e-6), 0.0, 1.0);
    }
    vec4 surface = diffuse * color;
    vec3 light = sceneAmbient + strength * (ambient + surface.rgb * max(dot(facing, toLight), 0.0));
    return clamp(vec4(light, surface.a), 0.0, 1.0);
}

void main()
{
    vec4 place = modelView * vec4(position, 1.0);
    vec3 facing = normalTurn * normal;
    facing /= max(length(facing), 1e-6);

    tint = lightKind < POINT ? color : lit(place.xyz, facing);
    if (textureAlphaOnly)
        tint.a = 1.0;
    texel = uv;
    if (sphereMap) {
        vec3 ray = reflect(normalize(place.xyz), facing);
        texel = vec2(ray.x, -ray.y) / max(2.0 * length(ray - vec3(0.0, 0.0, 1.0)), 1e-6) + 0.5;
    }

    gl_Position = projection * place;
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
}
#else
uniform vec2 pixelScale;

void main()
{
    texel = uv;
    tint = color;
    gl_Position = vec4(position.xy * pixelScale + vec2(-1.0, 1.0), 0.0, 1.0);
}
#endif
)";

constexpr const char* k_fragmentShader = R"(
INTERPOLATED in vec2 texel;
#if EVEN_TINT
flat in vec4 tint;
#else
INTERPOLATED in vec4 tint;
#endif
out vec4 pixel;
uniform sampler2D image;

void main()
{
#if TEXTURED && TINTED
    pixel = texture(image, texel) * tint;
#elif TEXTURED
    pixel = texture(image, texel);
#else
    pixel = tint;
#endif
#if MESH && !OPAQUE
    // Blending alone would hide it, but it must not write its depth.
    if (pixel.a < 0.5 / 255.0)
        discard;
#endif
}
)";

void describeAttribute(Attribute attribute, GLint size, GLsizei stride, std::size_t offset)
{
    const bool color = attribute == k_color;
    glEnableVertexAttribArray(attribute);
    // With a buffer bound, the pointer is an offset into it.
    glVertexAttribPointer(attribute, size, color ? GL_UNSIGNED_BYTE : GL_FLOAT, color, stride,
                          reinterpret_cast<const void*>(offset)); // NOLINT(performance-no-int-to-ptr)
}

Float3 productOf(const Float3& a, const Float3& b)
{
    return {a[0] * b[0], a[1] * b[1], a[2] * b[2]};
}

/// What carries normals, row-major for row vectors, so that they stay square to the surface that the model-view
/// matrix carries: the inverse of its turning part, transposed, up to a positive factor, which lighting takes away. A
/// turn with an even scale, mirrored or not, is its own: it is kept as it is, to the bit.
std::array<float, 9> normalTurnOf(const Matrix& m)
{
    using Row = std::array<float, 3>;
    const std::array<Row, 3> rows{Row{m[0], m[1], m[2]}, Row{m[4], m[5], m[6]}, Row{m[8], m[9], m[10]}};
    const auto dot = [](const Row& a, const Row& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const auto cross = [](const Row& a, const Row& b) {
        return Row{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };

    constexpr float k_tolerance = 1e-5f;
    const float scale = dot(rows[0], rows[0]);
    const auto near = [&](float value, float wanted) { return std::abs(value - wanted) <= k_tolerance * scale; };
    const bool even = near(dot(rows[1], rows[1]), scale) && near(dot(rows[2], rows[2]), scale) &&
                      near(dot(rows[0], rows[1]), 0) && near(dot(rows[1], rows[2]), 0) &&
                      near(dot(rows[2], rows[0]), 0);
    // The cofactors: the inverse, transposed, times the determinant, whose sign is taken away.
    const std::array<Row, 3> turn =
        even ? rows : std::array{cross(rows[1], rows[2]), cross(rows[2], rows[0]), cross(rows[0], rows[1])};
    const float sign = even || dot(rows[0], turn[0]) >= 0 ? 1.0f : -1.0f;
    std::array<float, 9> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = sign * turn[i / 3][i % 3];
    return result;
}

} // namespace

void attachShader(GLuint program, GLenum stage, const std::string& preamble, const char* text)
{
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {preamble.c_str(), text};
    glShaderSource(shader, std::size(sources), sources, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
        throw std::runtime_error(log.data());
    }
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

GlProgram::GlProgram(Geometry geometry, bool textured, bool opaque, Tint tint) : m_name(glCreateProgram())
{
    // The 2D lies in the plane of the picture, where every corner's w is 1, so what its triangles spread between
    // their corners needs no correcting for perspective; the software driver would still divide each pixel's values
    // by a w that is 1, which changes no bit.
    const std::string preamble =
        fmt::format("#version 330 core\n#define MESH {:d}\n#define TEXTURED {:d}\n#define "
                    "OPAQUE {:d}\n#define TINTED {:d}\n#define EVEN_TINT {:d}\n#define INTERPOLATED {}\n",
                    geometry == k_mesh, textured, opaque, tint != k_untinted, tint == k_evenTint,
                    geometry == k_mesh ? "smooth" : "noperspective");
    attachShader(m_name, GL_VERTEX_SHADER, preamble, k_vertexShader);
    attachShader(m_name, GL_FRAGMENT_SHADER, preamble, k_fragmentShader);
    glLinkProgram(m_name);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_name, GL_LINK_STATUS, &linked);
    if (!linked)
        throw std::runtime_error("The shader does not link");

    const auto find = [this](const char* name) { return glGetUniformLocation(m_name, name); };
    m_uniforms = {find("pixelScale"),       {find("modelView")},        {find("normalTurn")},   {find("projection")},
                  {find("sphereMap")},      {find("textureAlphaOnly")}, {find("lightKind")},    {find("lightPosition")},
                  {find("lightDirection")}, {find("lightReach")},       {find("sceneAmbient")}, {find("ambient")},
                  {find("diffuse")}};
}

bool GlProgram::Uniform::changesTo(std::span<const float> values) const
{
    std::array<std::uint32_t, 16> bits{};
    std::ranges::transform(values, bits.begin(), [](float value) { return std::bit_cast<std::uint32_t>(value); });
    if (isSet && bits == held)
        return false;
    held = bits;
    isSet = true;
    return true;
}

bool GlProgram::Uniform::changesTo(int value) const
{
    const float bits = std::bit_cast<float>(value);
    return changesTo(std::span(&bits, 1));
}

void GlProgram::describeVertices(Geometry geometry)
{
    if (geometry == k_flat) {
        describeAttribute(k_position, 2, sizeof(FlatVertex), offsetof(FlatVertex, position));
        describeAttribute(k_uv, 2, sizeof(FlatVertex), offsetof(FlatVertex, uv));
        describeAttribute(k_color, GL_BGRA, sizeof(FlatVertex), offsetof(FlatVertex, color));
    } else {
        describeAttribute(k_position, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        describeAttribute(k_normal, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        describeAttribute(k_uv, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        describeAttribute(k_color, GL_BGRA, sizeof(MeshVertex), offsetof(MeshVertex, color));
    }
}

void GlProgram::useFlat(FSize picture) const
{
    glUseProgram(m_name);
    glUniform2f(m_uniforms.pixelScale, 2.0f / static_cast<float>(picture.width),
                -2.0f / static_cast<float>(picture.height));
}

void GlProgram::useMesh(const MeshState& state, bool inUse) const
{
    if (!inUse)
        glUseProgram(m_name);
    const auto setMatrix = [](const Uniform& uniform, const Matrix& values) {
        if (uniform.changesTo(values))
            glUniformMatrix4fv(uniform.location, 1, GL_FALSE, values.data());
    };
    const auto setInteger = [](const Uniform& uniform, int value) {
        if (uniform.changesTo(value))
            glUniform1i(uniform.location, value);
    };
    setMatrix(m_uniforms.modelView, state.modelView);
    // Only lighting and the sphere map look at the normals.
    if (state.light || state.sphereMap) {
        const std::array<float, 9> turn = normalTurnOf(state.modelView);
        if (m_uniforms.normalTurn.changesTo(turn))
            glUniformMatrix3fv(m_uniforms.normalTurn.location, 1, GL_FALSE, turn.data());
    }
    setMatrix(m_uniforms.projection, state.projection);
    setInteger(m_uniforms.sphereMap, state.sphereMap);
    setInteger(m_uniforms.textureAlphaOnly, state.textureAlphaOnly);
    setInteger(m_uniforms.lightKind, state.light ? state.light->kind : k_noLight);
    if (state.light)
        setLight(*state.light, state);
}

void GlProgram::setLight(const Light& light, const MeshState& state) const
{
    const auto set3 = [](const Uniform& uniform, const Float3& values) {
        if (uniform.changesTo(values))
            glUniform3fv(uniform.location, 1, values.data());
    };
    const auto set4 = [](const Uniform& uniform, const std::array<float, 4>& values) {
        if (uniform.changesTo(values))
            glUniform4fv(uniform.location, 1, values.data());
    };
    const auto [x, y, z] = light.direction;
    const float length = std::max(std::hypot(x, y, z), 1e-6f);
    set3(m_uniforms.lightDirection, {x / length, y / length, z / length});
    set3(m_uniforms.lightPosition, light.position);
    set4(m_uniforms.lightReach,
         {light.range, light.attenuation, std::cos(light.innerCone / 2), std::cos(light.outerCone / 2)});
    set3(m_uniforms.sceneAmbient, productOf(state.ambient, light.sceneAmbient));
    set3(m_uniforms.ambient, productOf(state.ambient, light.ambient));
    set4(m_uniforms.diffuse, {state.diffuse[0] * light.diffuse[0], state.diffuse[1] * light.diffuse[1],
                              state.diffuse[2] * light.diffuse[2], state.diffuse[3]});
}

} // namespace platform
