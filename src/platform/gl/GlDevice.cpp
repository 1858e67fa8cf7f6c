#include "platform/gl/GlDevice.h"

#include "platform/ShadedEffect.h"
#include "platform/Window.h"
#include "platform/gl/GlMesh.h"
#include "platform/gl/GlTexture.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr int k_hardwareSamples = 4;

int integerOf(GLenum name)
{
    std::array<GLint, 4> values{};
    glGetIntegerv(name, values.data());
    return values.front();
}

bool isSoftwareRenderer()
{
    const std::string_view renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::ranges::any_of(std::array{"llvmpipe", "softpipe", "Software"},
                               [&](const char* name) { return renderer.find(name) != std::string_view::npos; });
}

std::int64_t queryVideoMemory()
{
    constexpr std::int64_t k_kilobyte = 1024;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
        return k_kilobyte * integerOf(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX);
    if (epoxy_has_gl_extension("GL_ATI_meminfo"))
        return k_kilobyte * integerOf(GL_TEXTURE_FREE_MEMORY_ATI);
    return 0;
}

void setBlend(BlendMode blend)
{
    glBlendFunc(GL_SRC_ALPHA, blend == BlendMode::k_additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

/// Whether every pixel of the draw comes out with an alpha of 1, so that blending would change none of them and the
/// shader need throw none away.
bool isOpaque(const GlMesh& mesh, const MeshState& state)
{
    if (state.blend != BlendMode::k_alpha ||
        (state.texture && !static_cast<const GlTexture*>(state.texture)->isOpaque()))
        return false;
    return state.textureAlphaOnly || (mesh.hasOpaqueColors() && (!state.light || state.diffuse[3] >= 1));
}

/// The format of the depth buffer of framebuffer 0, the window, where it is fit for the 3D views: 0 where it is not.
GLenum windowDepthFormat()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const auto depth = [](GLenum parameter) {
        GLint value = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, parameter, &value);
        return value;
    };
    if (depth(GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) == GL_NONE)
        return 0;
    const int bits = depth(GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    return bits >= 32 ? GL_DEPTH_COMPONENT32 : bits >= 24 ? GL_DEPTH_COMPONENT24 : 0;
}

/// A copy of the window's depth must have its format, stencil and all; the copies carry none.
bool hasStencil()
{
    GLint kind = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
    return kind != GL_NONE;
}

/// The part of `all` that none of `holes` covers, in rectangles: bands between the holes' tops and bottoms, each cut
/// at the holes that cross it. For one hole, the band above it, the two at its sides and the one below.
std::vector<FRect> outside(const FRect& all, std::span<const FRect> holes)
{
    std::vector<FRect> inside;
    std::vector<int> edges{all.top, all.bottom};
    for (const FRect& hole : holes)
        if (const FRect part = hole.intersected(all); !part.isEmpty()) {
            inside.push_back(part);
            edges.insert(edges.end(), {part.top, part.bottom});
        }
    std::ranges::sort(inside, {}, &FRect::left);
    std::ranges::sort(edges);
    const auto [end, last] = std::ranges::unique(edges);
    edges.erase(end, last);

    std::vector<FRect> parts;
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band], bottom = edges[band + 1];
        int left = all.left;
        for (const FRect& hole : inside)
            if (hole.top <= top && hole.bottom >= bottom) {
                if (hole.left > left)
                    parts.push_back({left, top, hole.left, bottom});
                left = std::max(left, hole.right);
            }
        if (left < all.right)
            parts.push_back({left, top, all.right, bottom});
    }
    return parts;
}

/// The same pixels in fewer rectangles, as far as that is simple: a rectangle inside another goes, and two that share
/// their sides across and meet or overlap, or share them up and down, become one. The opaque 2D's quads over a view
/// come in bands and pieces, and the driver draws each part whose depth is cleared as a draw of its own.
std::vector<FRect> joined(std::vector<FRect> parts)
{
    const auto joins = [](const FRect& a, const FRect& b) {
        const bool inside = a.intersected(b) == b;
        const bool column = a.left == b.left && a.right == b.right && a.top <= b.bottom && b.top <= a.bottom;
        const bool row = a.top == b.top && a.bottom == b.bottom && a.left <= b.right && b.left <= a.right;
        return inside || column || row;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < parts.size() && !merged; ++i)
            for (std::size_t j = 0; j < parts.size() && !merged; ++j)
                if (i != j && joins(parts[i], parts[j])) {
                    parts[i] = parts[i].united(parts[j]);
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    return parts;
}

/// The four corners, when the six vertices are an upright quad of one colour as the 2D pass gives it, fanned from its
/// top left corner.
std::optional<std::pair<FPointF, FPointF>> quadOfOneColour(std::span<const FlatVertex, 6> vertices)
{
    const FPointF low = vertices[0].position, high = vertices[2].position;
    const std::array<FPointF, 6> corners{low, FPointF{high.x, low.y}, high, low, high, FPointF{low.x, high.y}};
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (vertices[i].position != corners[i] || vertices[i].color != vertices[0].color)
            return {};
    if (low.x >= high.x || low.y >= high.y)
        return {};
    return std::pair{low, high};
}

/// The pixels that the corners reach, whole.
FRect reachOf(FPointF low, FPointF high)
{
    return {static_cast<int>(std::floor(low.x)), static_cast<int>(std::floor(low.y)),
            static_cast<int>(std::ceil(high.x)), static_cast<int>(std::ceil(high.y))};
}

/// Whether `covered` holds every pixel of `reach`.
bool isCovered(const FRect& reach, std::span<const FRect> covered)
{
    std::size_t meeting = 0;
    for (const FRect& area : covered) {
        if (area.intersected(reach) == reach)
            return true;
        meeting += !area.intersected(reach).isEmpty();
    }
    return meeting > 1 && outside(reach, covered).empty();
}

/// Leaves out of the 2D what `covered` hides, where that leaves every other pixel as it was. A triangle whose every
/// pixel lies in those parts is left out whole, which moves nothing else. A triangle of one colour without a texture
/// gives each pixel that it reaches that colour however it is cut, where a textured one, cut, samples its texture a
/// little apart. So only the quads of one colour, as a dimming is, are cut, along the pixels' edges, which no pixel's
/// middle nor sample lies on: every pixel left is reached as before, and given the same colour.
void leaveOutCovered(std::vector<FlatVertex>& vertices, std::vector<FlatPass::Batch>& batches,
                     std::span<const FRect> covered)
{
    if (covered.empty())
        return;
    std::vector<FlatVertex> kept;
    kept.reserve(vertices.size());
    auto vertex = vertices.begin();
    for (auto& batch : batches) {
        const auto end = vertex + batch.vertexCount;
        const bool canBeCut = batch.state.texture == 0 && batch.state.evenTint;
        const std::size_t first = kept.size();
        while (vertex != end) {
            const auto quad = canBeCut && end - vertex >= 6 ? quadOfOneColour(std::span<const FlatVertex, 6>(vertex, 6))
                                                            : std::nullopt;
            if (!quad) {
                const auto [low, high] = extentOf(std::span(vertex, 3));
                if (!isCovered(reachOf(low, high), covered))
                    kept.insert(kept.end(), vertex, vertex + 3);
                vertex += 3;
                continue;
            }
            const auto [low, high] = *quad;
            const FRect reach = reachOf(low, high);
            if (std::ranges::none_of(covered, [&](const FRect& area) { return !area.intersected(reach).isEmpty(); })) {
                kept.insert(kept.end(), vertex, vertex + 6);
            } else {
                for (const FRect& part : outside(reach, covered)) {
                    const FPointF from{std::max(low.x, static_cast<float>(part.left)),
                                       std::max(low.y, static_cast<float>(part.top))};
                    const FPointF to{std::min(high.x, static_cast<float>(part.right)),
                                     std::min(high.y, static_cast<float>(part.bottom))};
                    const auto corner = [&](float x, float y) { return FlatVertex{{x, y}, {}, vertex->color}; };
                    kept.insert(kept.end(), {corner(from.x, from.y), corner(to.x, from.y), corner(to.x, to.y),
                                             corner(from.x, from.y), corner(to.x, to.y), corner(from.x, to.y)});
                }
            }
            vertex += 6;
        }
        batch.vertexCount = static_cast<int>(kept.size() - first);
    }
    std::erase_if(batches, [](const FlatPass::Batch& batch) { return batch.vertexCount == 0; });
    vertices = std::move(kept);
}

} // namespace

GlDevice::GlDevice(ContextMaker makeContext, std::optional<int> samples)
    : m_makeContext(std::move(makeContext)), m_wantedSamples(samples)
{
}

void GlDevice::open(Window& window)
{
    m_window = &window;
    m_context = m_makeContext(window);
    m_releaseQueue = std::make_shared<GlReleaseQueue>();
    try {
        listenToDriver();
        readFeatures();
        setUp();
    } catch (...) {
        close();
        throw;
    }
    m_mainThread = std::this_thread::get_id();
    *m_meshChanging = [this](GLuint vertexArray) { meshChanging(vertexArray); };
    const std::lock_guard lock(m_sharingMutex);
    m_sharing = m_context->makeSharing();
}

void GlDevice::listenToDriver()
{
    m_driverSaid.clear();
    if (!(integerOf(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_DEBUG_BIT) ||
        (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")))
        return;
    // Told on the thread that makes the call, as it is made, so that a debugger stops there.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(
        [](GLenum, GLenum type, GLuint, GLenum, GLsizei length, const GLchar* message, const void* device) {
            const std::string said = fmt::format("{:#x}: {}", type, std::string_view(message, length));
            fmt::print(stderr, "OpenGL says {}\n", said);
            std::string& first = static_cast<GlDevice*>(const_cast<void*>(device))->m_driverSaid;
            if (first.empty())
                first = said;
        },
        this);
    // What the compiler made of each program is neither a fault nor a doubt.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
}

void GlDevice::readFeatures()
{
    const int samples = m_wantedSamples.value_or(isSoftwareRenderer() ? 1 : k_hardwareSamples);
    m_features = {.maxTextureSize = integerOf(GL_MAX_TEXTURE_SIZE),
                  .samples = std::max(1, std::min(samples, integerOf(GL_MAX_SAMPLES))),
                  .videoMemory = queryVideoMemory()};
    m_hasDxt1 = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    m_hasClipControl = epoxy_has_gl_extension("GL_ARB_clip_control");
    m_windowDepthFormat = m_context->hasWindow() ? windowDepthFormat() : 0;
    m_copiesWindow = m_windowDepthFormat != 0 && !hasStencil();
}

void GlDevice::setUp()
{
    // The game's 2D gives each triangle one colour, so the programs that mix the corners' colours wait until asked.
    for (const bool textured : {false, true})
        m_programs.emplace_back(GlProgram::k_flat, textured, false, GlProgram::k_evenTint);
    for (const bool textured : {false, true})
        m_programs.emplace_back(GlProgram::k_mesh, textured);
    for (const bool textured : {false, true})
        m_programs.emplace_back(GlProgram::k_mesh, textured, true);
    m_programs.emplace_back(GlProgram::k_flat, true, false, GlProgram::k_untinted);

    glGenVertexArrays(1, &m_flatArray);
    glGenBuffers(1, &m_flatBuffer);
    glBindVertexArray(m_flatArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_flatBuffer);
    GlProgram::describeVertices(GlProgram::k_flat);

    glGenSamplers(1, &m_exactSampler);
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glSamplerParameteri(m_exactSampler, filter, GL_NEAREST);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glSamplerParameteri(m_exactSampler, axis, GL_CLAMP_TO_EDGE);

    glEnable(GL_BLEND);
    glDisable(GL_DITHER);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 1);
    beginFrame();
}

void GlDevice::close()
{
    if (!m_context)
        return;
    {
        const std::lock_guard lock(m_sharingMutex);
        m_sharing.reset();
    }
    m_releaseQueue->close();
    m_releaseQueue.reset();
    *m_meshChanging = nullptr;
    m_held.clear();
    m_owed.clear();
    m_flatPass.clear();
    m_programs.clear();
    m_unevenPrograms.clear();
    m_effect.reset();
    m_kept.reset();
    m_keptNumber = 0;
    m_under.reset();
    m_underKept = m_underDrawnInPart = false;
    m_target.reset();
    m_context.reset();
}

/// The evenly tinted flat programs, the mesh programs and the opaque mesh programs, each untextured and then textured.
const GlProgram& GlDevice::program(GlProgram::Geometry geometry, bool textured, bool opaque) const
{
    return m_programs[2 * (static_cast<std::size_t>(geometry) + opaque) + textured];
}

/// After those, the untinted textured flat program.
const GlProgram& GlDevice::flatProgram(bool textured, GlProgram::Tint tint) const
{
    if (tint == GlProgram::k_untinted && textured)
        return m_programs.back();
    if (tint == GlProgram::k_tinted)
        return m_unevenPrograms.at(textured);
    return program(GlProgram::k_flat, textured);
}

bool GlDevice::canHold(const TextureImage& image) const
{
    const bool fits =
        !image.size.isEmpty() && std::max(image.size.width, image.size.height) <= m_features.maxTextureSize;
    return fits && (image.format != TextureImage::k_dxt1 || m_hasDxt1);
}

std::unique_ptr<Texture> GlDevice::createTexture(const TextureImage& image)
{
    if (!m_context || !canHold(image))
        return nullptr;
    auto texture = std::make_unique<GlTexture>(m_releaseQueue, image);
    return glGetError() == GL_NO_ERROR ? std::move(texture) : nullptr;
}

std::unique_ptr<Texture> GlDevice::createTextureAside(const TextureImage& image)
{
    // Allocating and filling a large texture, in software, is mostly faulting in the new pages: a few milliseconds
    // for a full-screen picture, which a thread that has just decoded it can spend rather than the first frame.
    if (!canHold(image))
        return nullptr;
    // The threads that make textures here wait for one another, and the driver makes one at a time however many
    // contexts share them; what needs no context is done before the wait.
    const bool onMainThread = std::this_thread::get_id() == m_mainThread;
    std::shared_ptr<const AlphaMap> alphaMap;
    if (!onMainThread && GlTexture::hasAlphaMap(image))
        alphaMap = std::make_shared<AlphaMap>(image);
    const std::lock_guard lock(m_sharingMutex);
    if (!m_sharing)
        return nullptr;
    if (onMainThread)
        return createTexture(image);
    if (!m_sharing->makeCurrent())
        return nullptr;
    auto texture = std::make_unique<GlTexture>(m_releaseQueue, image, std::move(alphaMap));
    const bool made = glGetError() == GL_NO_ERROR;
    // Done before the main thread can draw with it.
    glFinish();
    m_sharing->release();
    return made ? std::move(texture) : nullptr;
}

void GlDevice::releaseAside()
{
    const std::lock_guard lock(m_sharingMutex);
    if (!m_sharing)
        return;
    if (std::this_thread::get_id() == m_mainThread) {
        m_releaseQueue->flush();
        letGoOfShownFrame();
        letGoOfDeletedTextures(std::numeric_limits<int>::max());
        return;
    }
    if (!m_sharing->makeCurrent())
        return;
    m_releaseQueue->flushTextures();
    glFlush();
    m_sharing->release();
}

std::unique_ptr<Mesh> GlDevice::createMesh(std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices)
{
    return m_context ? std::make_unique<GlMesh>(m_releaseQueue, m_meshChanging, vertices, indices) : nullptr;
}

void GlDevice::beginFrame()
{
    m_flatPass.clear();
    m_held.clear();
    m_owed.clear();
    m_releaseQueue->flush();
    // A round that is lost is tried again at the next frame, or before pictures are decoded if that comes first, so
    // that no one frame pays for more than one.
    letGoOfDeletedTextures(1);
    m_windowHoldsFrame = false;

    m_pictureSize = m_window->pictureSize();
    // A copy that no view has used for two frames is let go, since while it is held the frames may have to be drawn
    // into the target and then copied into the window, which a view whose camera moves would pay for on every frame;
    // a copy that stops serving for one frame only, as when some of what it holds has changed, is taken again at once.
    constexpr int k_framesToKeepUnused = 2;
    if (m_kept && ++m_framesKeptUnused > k_framesToKeepUnused) {
        m_kept.reset();
        m_keptNumber = 0;
    }
    if (m_under && (++m_framesUnderUnused > k_framesToKeepUnused || m_under->size() != m_pictureSize)) {
        m_under.reset();
        m_underKept = m_underDrawnInPart = false;
    }
    // In software, copying the finished picture into the window costs a fifth of a frame of a pricing game, so where
    // the window shows it pixel for pixel, at one sample a pixel, the frame is drawn there in the first place. Copies
    // of a view then go between the window and a copy in its own formats; where the window's cannot be copied, they
    // go between targets of one format, and while they are wanted the frame is drawn into the target.
    const bool copyWanted = std::exchange(m_copyWanted, false);
    const bool intoWindow =
        m_windowDepthFormat != 0 && m_features.samples == 1 && m_window->clientSize() == m_pictureSize;
    m_drawsIntoWindow = intoWindow && (m_copiesWindow || (!m_kept && !copyWanted));
    if (m_kept && m_keptFromWindow != m_drawsIntoWindow) {
        m_kept.reset();
        m_keptNumber = 0;
    }
    if (m_drawsIntoWindow) {
        m_target.reset();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        if (!m_target || m_target->size() != m_pictureSize) {
            m_target.emplace(m_pictureSize, m_features.samples);
            m_keptNumber = 0;
        }
        m_target->bind();
    }
    m_viewport = FRect::at({}, m_pictureSize);
    m_meshClip = {};
    m_clearOwed = true;
    m_isBlank = true;
    // Most frames have no mesh, and a 3D view clears its own part.
    m_depthCleared = false;
    ++m_depthChanges;
}

void GlDevice::drawTriangles(std::span<const FlatVertex> vertices, const Texture* texture, BlendMode blend)
{
    const std::optional<GLuint> name = nameOf(texture);
    if (!name)
        return;
    const bool tinted =
        std::ranges::any_of(vertices, [](const FlatVertex& vertex) { return vertex.color != 0xFFFFFFFF; });
    bool evenTint = true;
    for (std::size_t corner = 0; corner + 2 < vertices.size() && evenTint; corner += 3)
        evenTint = vertices[corner].color == vertices[corner + 1].color &&
                   vertices[corner].color == vertices[corner + 2].color;
    if (!evenTint && m_unevenPrograms.empty())
        for (const bool textured : {false, true})
            m_unevenPrograms.emplace_back(GlProgram::k_flat, textured);
    const auto* own = static_cast<const GlTexture*>(texture);
    m_flatPass.add(
        vertices,
        {.texture = *name, .blend = blend, .tinted = tinted, .evenTint = evenTint, .serial = own ? own->serial() : 0},
        own ? own->alphaMap() : nullptr);
}

void GlDevice::flushTriangles(bool underMesh)
{
    if (m_flatPass.isEmpty())
        return;
    m_flatPass.build(m_pictureSize);
    if (!holdFlat(m_flatPass.vertices(), m_flatPass.batches(), underMesh)) {
        drawBuilt();
        return;
    }
    m_flatPass.clear();
}

bool GlDevice::holdFlat(std::span<const FlatVertex> vertices, std::span<const FlatPass::Batch> batches, bool underMesh)
{
    // Over the meshes held, it is held with them; under the first, in a view of its own that has none.
    auto held = std::ranges::find_if(m_held.rbegin(), m_held.rend(), [](const HeldView& view) {
        return !view.draws.empty() || !view.vertices.empty();
    });
    if (held == m_held.rend() && !underMesh)
        return false;
    HeldView& view = held != m_held.rend() ? *held : *m_held.insert(m_held.begin(), HeldView{});
    std::ranges::copy(vertices, std::back_inserter(view.vertices));
    std::ranges::copy(batches, std::back_inserter(view.batches));
    // An opaque batch is upright quads drawn unblended, which leave nothing of what lies under the pixels inside them.
    auto vertex = vertices.begin();
    for (const auto& [state, vertexCount] : batches) {
        for (int i = 0; state.opaque && i + 6 <= vertexCount; i += 6) {
            const auto [low, high] = extentOf(std::span(vertex + i, 6));
            if (const FRect inside{static_cast<int>(std::ceil(low.x)), static_cast<int>(std::ceil(low.y)),
                                   static_cast<int>(std::floor(high.x)), static_cast<int>(std::floor(high.y))};
                !inside.isEmpty())
                view.covered.push_back(inside);
        }
        vertex += vertexCount;
    }
    m_isBlank = false;
    return true;
}

void GlDevice::drawGathered()
{
    flushTriangles();
    drawHeld();
}

void GlDevice::drawBuilt()
{
    glDisable(GL_DEPTH_TEST);
    drawFlat(m_flatPass.vertices(), m_flatPass.batches());
    m_isBlank = false;
    m_flatPass.clear();
}

void GlDevice::drawFlat(std::span<const FlatVertex> vertices, std::span<const FlatPass::Batch> batches)
{
    drawOwedClear();
    const FSize size = m_pictureSize;
    glViewport(0, 0, size.width, size.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_flatArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_flatBuffer);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(std::as_bytes(vertices)), vertices.data(), GL_STREAM_DRAW);

    GLint first = 0;
    const GlProgram* inUse = nullptr;
    for (const auto& [state, vertexCount] : batches) {
        const GlProgram::Tint tint = !state.tinted    ? GlProgram::k_untinted
                                     : state.evenTint ? GlProgram::k_evenTint
                                                      : GlProgram::k_tinted;
        if (const GlProgram* wanted = &flatProgram(state.texture != 0, tint); wanted != inUse) {
            inUse = wanted;
            inUse->useFlat(size);
        }
        glBindTexture(GL_TEXTURE_2D, state.texture);
        glBindSampler(0, state.pixelExact ? m_exactSampler : 0);
        state.opaque ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
        setBlend(state.blend);
        glDrawArrays(GL_TRIANGLES, first, vertexCount);
        first += vertexCount;
    }
    glBindSampler(0, 0);
    glEnable(GL_BLEND);
}

namespace {

/// The tiles that `now` changes from `before`, the triangles taken in drawing order.
std::vector<std::uint8_t> changedTiles(std::span<const FlatPass::Trace> now, std::span<const FlatPass::Trace> before,
                                       FSize tiles)
{
    std::vector<std::uint8_t> changed(static_cast<std::size_t>(tiles.width * tiles.height));
    const auto mark = [&](const FRect& area) {
        for (int y = area.top; y < area.bottom; ++y)
            std::fill_n(&changed[y * tiles.width + area.left], std::max(area.width(), 0), std::uint8_t{1});
    };
    for (std::size_t i = 0; i < std::max(now.size(), before.size()); ++i) {
        const bool differs = i >= now.size() || i >= before.size() || now[i].digest != before[i].digest;
        if (differs && i < now.size())
            mark(now[i].tiles);
        if (differs && i < before.size())
            mark(before[i].tiles);
    }
    return changed;
}

} // namespace

bool GlDevice::drawUnderFromCopy()
{
    const std::vector<FlatPass::Trace> trace = m_flatPass.trace();
    const FSize tiles = m_flatPass.tiles();
    // From a layer over much of the picture that changes, as a dimming does while it fades, up, the triangles are drawn
    // over the copy rather than into it.
    constexpr int k_mostChanged = 3; // A third of the tiles
    const auto isWide = [&](const FRect& area) {
        return k_mostChanged * area.width() * area.height() > tiles.width * tiles.height;
    };
    std::size_t kept = 0;
    while (kept < trace.size() && ((kept < m_lastTrace.size() && trace[kept].digest == m_lastTrace[kept].digest) ||
                                   !isWide(trace[kept].tiles)))
        ++kept;
    const std::span below = std::span(trace).first(kept);
    const auto isMost = [](const std::vector<std::uint8_t>& changed) {
        return k_mostChanged * std::ranges::count(changed, 1) > std::ssize(changed);
    };
    const bool mostSinceLast =
        isMost(changedTiles(below, std::span(m_lastTrace).first(std::min(kept, m_lastTrace.size())), tiles));
    m_lastTrace = trace;
    // A copy that served the last frame is drawn again whole rather than given up when much changes, as on the first
    // frame of a burst, so that the frame after needs only its changed tiles; where much changes from frame to frame,
    // the frames are drawn as before.
    if (kept == 0 || (mostSinceLast && !m_underDrawnInPart)) {
        m_underKept = m_underDrawnInPart = false;
        return false;
    }

    // In the window's formats, the copy goes into the window byte for byte, over every pixel.
    m_clearOwed = false;
    if (!m_under)
        m_under.emplace(m_pictureSize, m_windowDepthFormat);
    m_under->bind();
    m_framesUnderUnused = 0;
    // What the copy holds may be the bottom of what goes into it now, as when a layer that had changed stays the same:
    // the rest then goes over it.
    const std::size_t held = m_underKept ? std::min(m_underTrace.size(), kept) : 0;
    const std::vector<std::uint8_t> changed = changedTiles(below.first(held), m_underTrace, tiles);
    m_underDrawnInPart = m_underKept && !isMost(changed);
    if (m_underDrawnInPart)
        redrawUnder(changed, below.first(held), kept);
    else
        drawUnderWhole(kept);
    m_underTrace.assign(below.begin(), below.end());
    m_underKept = true;

    m_under->copyIntoWindow(FRect::at({}, m_pictureSize), GL_COLOR_BUFFER_BIT);
    const auto [vertices, batches] = selectTriangles([&](std::size_t triangle) { return triangle >= kept; });
    if (!vertices.empty())
        holdFlat(vertices, batches, true);
    m_isBlank = false;
    m_flatPass.clear();
    return true;
}

std::pair<std::vector<FlatVertex>, std::vector<FlatPass::Batch>>
GlDevice::selectTriangles(const std::function<bool(std::size_t)>& wanted) const
{
    std::vector<FlatVertex> vertices;
    std::vector<FlatPass::Batch> batches;
    std::size_t triangle = 0;
    auto vertex = m_flatPass.vertices().begin();
    for (const auto& [state, vertexCount] : m_flatPass.batches()) {
        batches.push_back({state, 0});
        for (int i = 0; i < vertexCount; i += 3, vertex += 3)
            if (wanted(triangle++)) {
                vertices.insert(vertices.end(), vertex, vertex + 3);
                batches.back().vertexCount += 3;
            }
        if (batches.back().vertexCount == 0)
            batches.pop_back();
    }
    return {std::move(vertices), std::move(batches)};
}

void GlDevice::redrawUnder(const std::vector<std::uint8_t>& changed, std::span<const FlatPass::Trace> trace,
                           std::size_t count)
{
    const FSize tiles = m_flatPass.tiles();
    // The driver draws the window with its rows the other way up from a framebuffer of ours, and where a triangle
    // falls between pixels the two ways can round apart: the copy is drawn the way up the window is.
    glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // The depth of the near plane keeps what is in the copy; the tiles to draw again get the far plane's and the
    // colour of a clear, through quads of that colour.
    glClearDepth(0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1);
    std::vector<FlatVertex> clearing;
    const auto tileCorner = [](int x, int y) {
        constexpr std::uint32_t k_clearColor = 0xFF000000;
        return FlatVertex{{static_cast<float>(x * FlatPass::k_tileSize), static_cast<float>(y * FlatPass::k_tileSize)},
                          {},
                          k_clearColor};
    };
    for (int y = 0; y < tiles.height; ++y)
        for (int x = 0; x < tiles.width; ++x)
            if (changed[y * tiles.width + x])
                for (const auto& [cornerX, cornerY] :
                     {std::pair{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y}, {x + 1, y + 1}, {x, y + 1}})
                    clearing.push_back(tileCorner(cornerX, cornerY));
    glDepthFunc(GL_ALWAYS);
    glDepthRange(1, 1);
    const FlatPass::Batch clear{.state = {.opaque = true, .evenTint = true},
                                .vertexCount = static_cast<int>(clearing.size())};
    drawFlat(clearing, std::span(&clear, 1));
    glDepthRange(0, 1);

    // Only the triangles kept in the copy that reach a changed tile, and only within those.
    const auto reaches = [&](std::size_t triangle) {
        if (triangle >= trace.size())
            return false;
        const FRect& area = trace[triangle].tiles;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (changed[y * tiles.width + x])
                    return true;
        return false;
    };
    const auto [vertices, batches] = selectTriangles(reaches);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    drawFlat(vertices, batches);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);

    const auto [over, overBatches] =
        selectTriangles([&](std::size_t triangle) { return triangle >= trace.size() && triangle < count; });
    if (!over.empty())
        drawFlat(over, overBatches);
    glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

void GlDevice::drawUnderWhole(std::size_t count)
{
    glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto [vertices, batches] = selectTriangles([&](std::size_t triangle) { return triangle < count; });
    glDisable(GL_DEPTH_TEST);
    drawFlat(vertices, batches);
    glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

FRect GlDevice::fromBottom(const FRect& area) const
{
    return FRect::at({area.left, m_pictureSize.height - area.bottom}, area.size());
}

void GlDevice::clearDepth()
{
    if (m_viewport.isEmpty())
        return;
    // The first clear of a frame stands in for the one that `beginFrame` put off.
    const FRect cleared = m_depthCleared ? m_viewport : FRect::at({}, m_pictureSize);
    m_depthCleared = true;
    ++m_depthChanges;
    if (m_sealing) {
        drawGathered();
        clearDepthIn(cleared);
    } else {
        m_held.push_back({.viewport = m_viewport, .cleared = cleared});
    }
}

void GlDevice::clearDepthIn(const FRect& cleared)
{
    for (OwedDepth& owed : m_owed) {
        std::vector<FRect> left;
        for (const FRect& part : owed.parts)
            std::ranges::copy(outside(part, std::span(&cleared, 1)), std::back_inserter(left));
        owed.parts = std::move(left);
    }
    std::erase_if(m_owed, [](const OwedDepth& owed) { return owed.parts.empty(); });
    clearDepthOf(std::span(&cleared, 1), 1);
}

void GlDevice::clearDepthOf(std::span<const FRect> parts, float depth)
{
    glEnable(GL_SCISSOR_TEST);
    glClearDepth(depth);
    for (const FRect& part : parts) {
        const FRect area = fromBottom(part);
        glScissor(area.left, area.top, area.width(), area.height());
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glClearDepth(1);
    glDisable(GL_SCISSOR_TEST);
}

void GlDevice::drawMesh(const Mesh& mesh, const MeshState& state)
{
    const std::optional<GLuint> texture = nameOf(state.texture);
    if (!texture || m_viewport.isEmpty())
        return;
    beginMeshDraw();
    const auto& own = static_cast<const GlMesh&>(mesh);
    const bool opaque = isOpaque(own, state);
    MeshDraw draw{.call = own.call(),
                  .program = &program(GlProgram::k_mesh, *texture != 0, opaque),
                  .state = state,
                  .light = state.light ? std::optional(*state.light) : std::nullopt,
                  .texture = *texture,
                  .opaque = opaque,
                  .viewport = m_viewport,
                  .clip = m_meshClip};
    draw.state.light = nullptr;
    if (!m_held.empty() && m_held.back().viewport == m_viewport && m_held.back().vertices.empty()) {
        m_held.back().draws.push_back(std::move(draw));
        return;
    }
    drawGathered();
    drawNow(draw, draw.clip);
}

void GlDevice::drawNow(const MeshDraw& draw, const FRect& clip, const MeshDraw* before, const FRect& clipBefore)
{
    if (m_clearOwed)
        before = nullptr;
    drawOwedClear();
    applyMeshState(draw.viewport, clip, before, clipBefore);
    MeshState state = draw.state;
    state.light = draw.light ? &*draw.light : nullptr;
    draw.program->useMesh(state, before && before->program == draw.program);
    if (!before || draw.texture != before->texture)
        glBindTexture(GL_TEXTURE_2D, draw.texture);
    if (!before || draw.opaque != before->opaque)
        draw.opaque ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
    if (!before || state.blend != before->state.blend)
        setBlend(state.blend);
    GlMesh::draw(draw.call);
}

void GlDevice::drawHeld()
{
    std::vector<HeldView> views = std::exchange(m_held, {});
    // What a 2D covers opaque hides all that was drawn before it: the meshes of its own view and of those before, and
    // the 2D of those before, which is what the next view's list holds.
    std::vector<FRect> covered;
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        std::ranges::copy(view->covered, std::back_inserter(covered));
        view->covered = covered;
    }
    for (std::size_t i = 0; i < views.size(); ++i) {
        HeldView& view = views[i];
        if (!view.cleared.isEmpty())
            clearDepthIn(view.cleared);
        std::vector<FRect> parts;
        for (const FRect& area : view.covered)
            if (const FRect part = area.intersected(view.viewport); !part.isEmpty())
                parts.push_back(part);
        parts = joined(std::move(parts));
        const bool leavesOut = !parts.empty() && !view.draws.empty();
        if (leavesOut)
            clearDepthOf(parts, 0);
        for (std::size_t j = 0; j < view.draws.size(); ++j) {
            const MeshDraw* before = j > 0 ? &view.draws[j - 1] : nullptr;
            drawNow(view.draws[j], view.draws[j].clip, before, before ? before->clip : FRect{});
        }
        if (leavesOut)
            m_owed.push_back({parts, std::move(view.draws)});
        if (!view.vertices.empty()) {
            glDisable(GL_DEPTH_TEST);
            if (i + 1 < views.size())
                leaveOutCovered(view.vertices, view.batches, views[i + 1].covered);
            drawFlat(view.vertices, view.batches);
        }
    }
}

void GlDevice::settleDepth()
{
    if (m_owed.empty())
        return;
    drawOwedClear();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const auto& [parts, draws] : m_owed) {
        clearDepthOf(parts, 1);
        // Drawn again over the same clear, the meshes give each pixel the depth that they gave it before, so only
        // those parts need be drawn, and a part that two share comes out the same.
        const MeshDraw* before = nullptr;
        FRect clipBefore;
        for (const MeshDraw& draw : draws)
            for (const FRect& part : parts) {
                const FRect area = fromBottom(part);
                if (const FRect clip = draw.clip.isEmpty() ? area : area.intersected(draw.clip); !clip.isEmpty()) {
                    drawNow(draw, clip, before, clipBefore);
                    before = &draw;
                    clipBefore = clip;
                }
            }
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    m_owed.clear();
}

void GlDevice::meshChanging(GLuint vertexArray)
{
    const auto drawsIt = [&](const std::vector<MeshDraw>& draws) {
        return std::ranges::any_of(draws, [&](const MeshDraw& draw) { return draw.call.vertexArray == vertexArray; });
    };
    if (std::ranges::any_of(m_held, [&](const HeldView& view) { return drawsIt(view.draws); }))
        drawGathered();
    if (std::ranges::any_of(m_owed, [&](const OwedDepth& owed) { return drawsIt(owed.draws); }))
        settleDepth();
}

bool GlDevice::drawsOpaque(const Mesh& mesh, const MeshState& state) const
{
    return nameOf(state.texture) && isOpaque(static_cast<const GlMesh&>(mesh), state);
}

bool GlDevice::sealDepth(bool sealing)
{
    drawGathered();
    settleDepth();
    drawOwedClear();
    m_sealing = sealing;
    const GLboolean colour = sealing ? GL_FALSE : GL_TRUE;
    glColorMask(colour, colour, colour, colour);
    glDepthRange(0, sealing ? 0 : 1);
    return true;
}

void GlDevice::beginMeshDraw()
{
    if (m_isBlank && m_drawsIntoWindow && m_hasClipControl && !m_flatPass.isEmpty()) {
        m_flatPass.build(m_pictureSize);
        if (!drawUnderFromCopy()) {
            holdFlat(m_flatPass.vertices(), m_flatPass.batches(), true);
            m_flatPass.clear();
        }
    }
    flushTriangles(true);
    if (!m_depthCleared)
        clearDepth();

    m_isBlank = false;
    ++m_depthChanges;
    if (std::ranges::any_of(m_owed, [&](const OwedDepth& owed) {
            return std::ranges::any_of(owed.parts,
                                       [&](const FRect& part) { return !part.intersected(m_viewport).isEmpty(); });
        }))
        settleDepth();
}

void GlDevice::applyMeshState(const FRect& viewport, const FRect& clip, const MeshDraw* before, const FRect& clipBefore)
{
    if (!before || viewport != before->viewport) {
        const FRect area = fromBottom(viewport);
        glViewport(area.left, area.top, area.width(), area.height());
    }
    if (!before || clip != clipBefore) {
        if (clip.isEmpty()) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(clip.left, clip.top, clip.width(), clip.height());
        }
    }
    if (before)
        return;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

std::unique_ptr<Mesh> GlDevice::createStreamingMesh(std::size_t capacity)
{
    return m_context ? std::make_unique<GlMesh>(m_releaseQueue, m_meshChanging, capacity) : nullptr;
}

const ShadingEffect& GlDevice::shadingEffect()
{
    if (!m_effect && m_context)
        m_effect.emplace();
    return platform::shadedEffect();
}

void GlDevice::drawShaded(const Mesh& mesh, const ShadedDraw& draw)
{
    if (!m_effect || m_viewport.isEmpty() || !m_effect->accepts(draw))
        return;
    beginMeshDraw();
    drawGathered();
    drawOwedClear();
    applyMeshState(m_viewport, m_meshClip);
    if (!draw.culled)
        glDisable(GL_CULL_FACE);
    m_effect->use(draw);
    glEnable(GL_BLEND);
    setBlend(draw.blend);
    static_cast<const GlMesh&>(mesh).draw();
}

std::uint64_t GlDevice::keepViewport()
{
    if (!canKeepViewport())
        return 0;
    drawGathered();
    settleDepth();
    drawOwedClear();
    if (!m_kept || m_kept->size() != m_pictureSize) {
        if (m_drawsIntoWindow)
            m_kept.emplace(m_pictureSize, m_windowDepthFormat);
        else
            m_kept.emplace(m_pictureSize, m_features.samples);
        m_keptFromWindow = m_drawsIntoWindow;
    }
    glDisable(GL_SCISSOR_TEST);
    if (m_drawsIntoWindow) {
        m_kept->copyFromWindow(m_viewport);
        // A window whose depth the driver will not copy is left to be drawn into as before, without copies.
        if (glGetError() != GL_NO_ERROR) {
            m_copiesWindow = false;
            m_kept.reset();
            m_keptNumber = 0;
            m_copyWanted = true;
            return 0;
        }
    } else {
        m_target->copyInto(*m_kept, fromBottom(m_viewport));
        m_target->bind();
    }
    m_keptViewport = m_viewport;
    m_framesKeptUnused = 0;
    return m_keptNumber = ++m_copiesTaken;
}

bool GlDevice::canKeepViewport()
{
    if (m_viewport.isEmpty())
        return false;
    if (m_drawsIntoWindow && !m_copiesWindow) {
        m_copyWanted = true;
        return false;
    }
    return true;
}

void GlDevice::restoreViewport(std::uint64_t copy, std::span<const FRect> spared)
{
    if (!isKept(copy))
        return;
    // A copy that goes back over the whole picture leaves nothing of what came before it, the clears of the colour and
    // of the depth included, and the driver, which must finish what it was given before it copies, then has nothing
    // to do: a clear given it would have its threads woken to fill the picture, and then waited for.
    if (spared.empty() && m_viewport == FRect::at({}, m_pictureSize)) {
        m_flatPass.clear();
        m_held.clear();
        m_owed.clear();
        m_clearOwed = false;
        m_depthCleared = true;
    } else if (!m_depthCleared) {
        clearDepth();
    }
    drawGathered();
    settleDepth();
    drawOwedClear();
    glDisable(GL_SCISSOR_TEST);
    for (const FRect& area : outside(m_viewport, spared)) {
        if (m_drawsIntoWindow)
            m_kept->copyIntoWindow(area);
        else
            m_kept->copyInto(*m_target, fromBottom(area));
    }
    bindPicture();
    m_isBlank = false;
    m_framesKeptUnused = 0;
    ++m_depthChanges;
}

bool GlDevice::restoreSealed(std::uint64_t copy, const FRect& area)
{
    // The copy is drawn back as an opaque texture, pixel for pixel, at the near plane, and the depth test lets only
    // what sealing left there through. With more samples than one a pixel, each would need a texel of its own.
    if (!isKept(copy) || m_features.samples != 1)
        return false;
    const FRect part = area.intersected(m_viewport);
    if (part.isEmpty())
        return true;
    drawGathered();
    settleDepth();
    drawOwedClear();
    const GLuint picture = m_kept->resolve();
    bindPicture();
    glViewport(0, 0, m_pictureSize.width, m_pictureSize.height);
    const FRect scissor = fromBottom(part);
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.left, scissor.top, scissor.width(), scissor.height());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_EQUAL);
    glDepthRange(0, 0);
    glDisable(GL_CULL_FACE);
    drawPicture(picture, part, m_exactSampler, m_keptFromWindow ? PictureRows::k_topFirst : PictureRows::k_bottomFirst);
    glDepthRange(0, 1);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    m_isBlank = false;
    m_framesKeptUnused = 0;
    return true;
}

void GlDevice::drawOwedClear()
{
    if (!std::exchange(m_clearOwed, false))
        return;
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlDevice::bindPicture() const
{
    if (m_drawsIntoWindow)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    else
        m_target->bind();
}

void GlDevice::clearPicture()
{
    drawGathered();
    m_owed.clear();
    m_clearOwed = false;
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_depthCleared = true;
    ++m_depthChanges;
}

void GlDevice::clipMeshes(const FRect& area)
{
    flushTriangles();
    m_meshClip = fromBottom(area.intersected(FRect::at({}, m_pictureSize)));
}

void GlDevice::present()
{
    drawGathered();
    drawOwedClear();
    // Nothing reads the depth of a frame once it is done.
    m_owed.clear();
    if (m_context->hasWindow() && !m_drawsIntoWindow)
        drawIntoWindow();
    // What the checks told of an error is told once, with the error.
    const std::string said = std::exchange(m_driverSaid, {});
    const GLenum error = glGetError();
    // A window destroyed under the game fails the frame's calls before the display's word of it has come in; the
    // window then asks to be closed as the next events are looked at, and the game ends as on a close.
    if ((error != GL_NO_ERROR || !said.empty()) && m_context->hasLostWindow())
        return;
    if (error != GL_NO_ERROR)
        throw std::runtime_error(fmt::format("OpenGL error: {:#x}", error));
    if (!said.empty())
        throw std::runtime_error(fmt::format("OpenGL said of a call: {}", said));
    m_context->swapBuffers();
    m_windowHoldsFrame = m_drawsIntoWindow;
}

void GlDevice::letGoOfShownFrame()
{
    // The driver holds what a frame drew into the window, for a 3D view some 10 MB of its own memory, until the window
    // is next cleared, as the next frame begins. Where the main thread builds a screen between two frames, as a
    // stepped context does, that would lie beside the coming screen's pictures as they are decoded. What the window
    // shows has been swapped out already, and the next frame clears what this clears.
    if (!std::exchange(m_windowHoldsFrame, false))
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlDevice::letGoOfDeletedTextures(int rounds)
{
    // The software driver keeps each batch of drawing that it has rasterised, and with it every texture that the batch
    // drew with, deleted or not, until it takes that batch up again; and it takes up the first batch that is done. A
    // batch taken only while the ones before it were still being rasterised, as when a frame draws into a copy and
    // goes on at once, so keeps its textures until a frame gets that far ahead again, which may be many screens later:
    // the large pictures of one pricing game stayed, deleted, beside the next visit's own copies of them. So the window
    // is first given a quad over all of it, twice over, which keeps the first batch busy for a while, and then
    // the same quad a few times more through a scissor of one pixel, each flushed: each finds the batches before it
    // still being rasterised and takes up the next, which lets go of what it held. That is a race with the driver's
    // threads, which a busy machine can lose, so a fence of the first batch tells whether it was still being
    // rasterised once the last was taken, and the whole is done again if not, with the first batch twice as long: a
    // machine that busy can hold this thread off for longer than a few quads take, every round alike. A round that is
    // lost goes on with the next call, however many it was given. What the window shows has been swapped out already,
    // and the next frame covers it.
    constexpr std::int64_t k_worthLettingGo = std::int64_t{4} << 20;
    constexpr int k_layersOfTheFirst = 2;
    constexpr int k_batchesKept = 8;
    constexpr int k_roundsAtMost = 6;
    if (!m_context->hasWindow())
        return;
    if (!m_letGoRound && m_releaseQueue->haveTexturesGone(k_worthLettingGo))
        m_letGoRound = 0;
    if (!m_letGoRound)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const FSize window = m_window->clientSize();
    const auto [width, height] = window;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const FlatVertex corner[] = {{{0, 0}, {}, 0xFF000000},
                                 {{static_cast<float>(width), 0}, {}, 0xFF000000},
                                 {{0, static_cast<float>(height)}, {}, 0xFF000000},
                                 {{static_cast<float>(width), static_cast<float>(height)}, {}, 0xFF000000}};
    drawQuad(std::array{corner[0], corner[1], corner[2], corner[2], corner[1], corner[3]},
             flatProgram(false, GlProgram::k_evenTint), window);
    glDisable(GL_BLEND);
    glScissor(0, 0, 1, 1);
    const int begun = *m_letGoRound;
    bool tookThemUp = false;
    for (int round = begun; round < k_roundsAtMost && round - begun < rounds && !tookThemUp; ++round) {
        // The quad above is this call's first layer.
        for (int layer = round == begun ? 1 : 0; layer < k_layersOfTheFirst << round; ++layer)
            glDrawArrays(GL_TRIANGLES, 0, 6);
        glFlush();
        const GLsync first = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glEnable(GL_SCISSOR_TEST);
        for (int batch = 0; batch < k_batchesKept; ++batch) {
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glFlush();
        }
        glDisable(GL_SCISSOR_TEST);
        // A driver out of memory gives no fence; asking of none would leave an error for the next call to take as
        // its own, so the round then reads as lost.
        GLint status = GL_SIGNALED;
        if (first) {
            glGetSynciv(first, GL_SYNC_STATUS, 1, nullptr, &status);
            glDeleteSync(first);
        }
        tookThemUp = status == GL_UNSIGNALED;
        m_letGoRound = round + 1;
    }
    if (tookThemUp || *m_letGoRound == k_roundsAtMost)
        m_letGoRound.reset();
    glEnable(GL_BLEND);
}

void GlDevice::drawIntoWindow()
{
    // The picture is scaled into its part of the window as a textured quad, by the program that drew the frame. A
    // copy between frame buffers would have the driver make shaders of its own, which in software delays the first
    // frame by tens of milliseconds. It goes whole: not cut to the part that the last meshes were cut to, nor tested
    // against the window's depth, which no frame drawn into the target clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    const GLuint picture = m_target->resolve();
    const FSize window = m_window->clientSize();
    const FRect area = m_window->viewport();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (area.size() != window)
        glClear(GL_COLOR_BUFFER_BIT);
    glViewport(area.left, window.height - area.bottom, area.width(), area.height());

    drawPicture(picture, FRect::at({}, m_target->size()), area.size() == m_target->size() ? m_exactSampler : 0);
}

void GlDevice::drawPicture(GLuint picture, const FRect& part, GLuint sampler, PictureRows rows)
{
    const auto [width, height] = m_pictureSize;
    const auto corner = [&](int x, int y) {
        const auto u = static_cast<float>(x) / static_cast<float>(width);
        const auto v = static_cast<float>(y) / static_cast<float>(height);
        return FlatVertex{{static_cast<float>(x), static_cast<float>(y)},
                          {u, rows == PictureRows::k_topFirst ? v : 1 - v},
                          0xFFFFFFFF};
    };
    const std::array quad{corner(part.left, part.bottom),  corner(part.right, part.bottom),
                          corner(part.left, part.top),     corner(part.left, part.top),
                          corner(part.right, part.bottom), corner(part.right, part.top)};
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindSampler(0, sampler);
    drawQuad(quad, flatProgram(true, GlProgram::k_untinted), m_pictureSize);
    glBindSampler(0, 0);
}

void GlDevice::drawQuad(std::span<const FlatVertex, 6> quad, const GlProgram& program, FSize size)
{
    glBindVertexArray(m_flatArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_flatBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.size_bytes()), quad.data(), GL_STREAM_DRAW);
    program.useFlat(size);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, quad.size());
    glEnable(GL_BLEND);
}

Picture GlDevice::readPicture()
{
    drawGathered();
    drawOwedClear();
    // The cut of the last meshes drawn would cut the copy of the samples into the picture that is read.
    glDisable(GL_SCISSOR_TEST);
    if (!m_drawsIntoWindow)
        return m_target->read();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return readFramebuffer(m_pictureSize);
}

std::unique_ptr<DrawingDevice> makeWindowDevice()
{
    return std::make_unique<GlDevice>(makeWindowContext, std::nullopt);
}

std::unique_ptr<DrawingDevice> makeOffscreenDevice(int samples)
{
    return std::make_unique<GlDevice>([](Window&) { return makeSurfacelessContext(); }, samples);
}

} // namespace platform
