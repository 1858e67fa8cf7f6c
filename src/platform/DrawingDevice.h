#pragma once

#include "platform/Geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

enum class BlendMode { k_alpha = 0, k_additive = 1 };

namespace platform {

class Window;

/// Textures and meshes are made and drawn on the main thread, but may be destroyed on any, even after the device
/// has closed. What they held is freed when the next frame begins.
class Texture {
public:
    virtual ~Texture() = default;
};

struct TextureImage {
    enum Format { k_bgra, k_dxt1 };
    enum Use {
        k_picture, ///< One level, clamped at the edges.
        k_surface, ///< Mipmapped and repeating.
    };

    FSize size;
    Format format = k_bgra;
    Use use = k_picture;
    /// The first row is at v = 0. A k_bgra surface gives one level and the device makes the rest; a k_dxt1 one gives
    /// all of them, largest first.
    std::vector<std::span<const std::uint8_t>> levels;
    int pitch = 0; ///< Bytes from one k_bgra row to the next; 0 when rows are not padded.

    /// Bytes from one k_bgra row to the next, whether or not they are padded.
    int rowBytes() const { return pitch ? pitch : size.width * 4; }
};

/// A corner of a 2D triangle, in the picture's coordinates. Whole numbers lie on the corners of pixels.
struct FlatVertex {
    FPointF position;
    FPointF uv;
    std::uint32_t color = 0; ///< 0xAARRGGBB
};

using Float3 = std::array<float, 3>;
/// Row-major, for row vectors.
using Matrix = std::array<float, 16>;

struct MeshVertex {
    Float3 position{};
    Float3 normal{};
    FPointF uv;
    std::uint32_t color = 0xFFFFFFFF;
};

class Mesh {
public:
    virtual ~Mesh() = default;

    /// Replaces all the vertices with as many new ones.
    virtual void rewrite(std::span<const MeshVertex> vertices) = 0;
    /// Has `write` give each vertex a new position and normal where the mesh keeps them, and nothing else: the
    /// texture coordinates and colours stay as they were. What it is handed may not be read.
    virtual void rewritePositions(const std::function<void(std::span<MeshVertex>)>& write) = 0;
};

/// One light, in the camera's space. It is computed at the vertices.
struct Light {
    enum Kind { k_point = 0, k_spot = 1, k_directional = 2 };

    Kind kind = k_directional;
    Float3 position{};
    Float3 direction{0, 0, 1};
    Float3 ambient{};
    Float3 diffuse{1, 1, 1};
    Float3 sceneAmbient{}; ///< Reaches everything, whatever the range and the cone.
    float range = 0;
    float attenuation = 0; ///< Strength is 1 / (attenuation * distance).
    float innerCone = 0;   ///< Whole angles, in radians.
    float outerCone = 0;
};

/// Meshes are depth-tested, faces that are seen clockwise are culled, and pixels without alpha leave no trace.
struct MeshState {
    Matrix modelView{}; ///< Normals go by its inverse, transposed, so that a stretch leaves them square to the surface.
    Matrix projection{}; ///< Left-handed, with depth from 0 to 1.
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::k_alpha;
    bool sphereMap = false;        ///< Texture coordinates come from the reflected line of sight.
    bool textureAlphaOnly = false; ///< The alpha of the vertices and the material is ignored.

    /// Without a light a vertex has its own colour, and what follows is not used.
    const Light* light = nullptr;
    Float3 ambient{1, 1, 1};
    std::array<float, 4> diffuse{1, 1, 1, 1}; ///< Multiplies the colour of the vertices.
};

/// The value of one parameter of a shaded draw: a matrix (row-major, for row vectors) in all sixteen numbers, a vector
/// in the first four, a number or a switch (non-zero when on) in the first; or a texture.
struct ShadedValue {
    std::array<float, 16> numbers{};
    const Texture* texture = nullptr;
};

/// What the shaded draw understands: its techniques and its parameters, by name. A draw names its technique, and gives
/// its parameters, by their place in these lists. An empty name stands for one that the device lacks.
struct ShadingEffect {
    std::vector<std::string_view> techniques;
    std::vector<std::string_view> parameters;
};

/// One draw of a mesh through the shaded effect, which is depth-tested and, unless told otherwise, culls as `drawMesh`
/// does.
struct ShadedDraw {
    std::size_t technique = 0;
    /// One for each of the effect's parameters, in its order; those missing keep their zeros.
    std::span<const ShadedValue> parameters;
    BlendMode blend = BlendMode::k_alpha;
    bool culled = true; ///< False shows the faces seen clockwise too.
};

struct DeviceFeatures {
    int maxTextureSize = 0;
    int samples = 1;
    bool hardwareRasterization = true;
    bool depth16 = true;
    std::int64_t videoMemory = 0; ///< In bytes; 0 when the driver does not tell.
};

/// Whether a device can draw. One may lose the display, as when another program takes it over, and then draws
/// nothing until it can be reset.
enum class DeviceReadiness { k_ready, k_lost, k_resettable };

/// A copy of what has been drawn.
struct Picture {
    FSize size;
    std::vector<std::uint32_t> pixels; ///< 0xFFRRGGBB, top row first.

    std::uint32_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) + static_cast<std::size_t>(x)];
    }
};

/// Draws into one picture with a depth buffer, and shows that in the window. Every draw carries its whole state, so
/// none can disturb the next; only the viewport stays set. Main thread only, but for `createTextureAside` and
/// `releaseAside`.
class DrawingDevice {
public:
    virtual ~DrawingDevice() = default;

    /// The window must be open. Throws std::runtime_error, naming the cause, when there is no device to be had.
    virtual void open(Window& window) = 0;
    /// Textures and meshes that are still alive draw nothing from now on.
    virtual void close() = 0;
    virtual DeviceFeatures features() const = 0;
    /// Ready, where a device cannot lose the display.
    virtual DeviceReadiness readiness() const { return DeviceReadiness::k_ready; }
    /// Makes a resettable device ready again, keeping its textures and meshes. One that fails stays resettable.
    virtual void reset() {}
    /// The bytes that textures and meshes take.
    virtual std::int64_t videoMemoryInUse() const = 0;

    /// Null when the device cannot hold it.
    virtual std::unique_ptr<Texture> createTexture(const TextureImage& image) = 0;
    /// The same on any thread, beside the drawing on the main one, while the device is open. Null too where the device
    /// makes textures only on the main thread; the image is then best left for `createTexture`.
    virtual std::unique_ptr<Texture> createTextureAside(const TextureImage& /*image*/) { return nullptr; }
    /// Frees now, on any thread, the textures that have died since the last frame began, where the device can do that
    /// beside the frames; otherwise they go as the next frame begins, as ever. On the main thread, between frames, it
    /// also frees what the device holds of the frame shown.
    virtual void releaseAside() {}
    /// Three indices make a triangle. Null when the device would not draw it.
    virtual std::unique_ptr<Mesh> createMesh(std::span<const MeshVertex> vertices,
                                             std::span<const std::uint16_t> indices) = 0;

    /// Clears the picture to black, at the window's picture size.
    virtual void beginFrame() = 0;
    /// Over whatever is there, in all of the picture. Without a texture the colour is that of the vertices.
    virtual void drawTriangles(std::span<const FlatVertex> vertices, const Texture* texture, BlendMode blend) = 0;

    /// The part of the picture that meshes are projected into and `clearDepth` clears.
    virtual void setViewport(const FRect& area) = 0;
    virtual FRect viewport() const = 0;
    virtual void clearDepth() = 0;
    virtual void drawMesh(const Mesh& mesh, const MeshState& state) = 0;
    /// Whether `drawMesh` would leave every pixel that the mesh covers as the mesh alone makes it, whatever was there
    /// before: no blending and no pixel thrown away. False where the device cannot tell.
    virtual bool drawsOpaque(const Mesh& /*mesh*/, const MeshState& /*state*/) const { return false; }
    /// While sealing, meshes leave the colour as it is and give each pixel that they cover the depth of the near
    /// plane, so that a mesh drawn there later passes the depth test only where it touches that plane. False, and
    /// meshes drawn as ever, where the device cannot.
    virtual bool sealDepth(bool /*sealing*/) { return false; }

    /// A mesh of separate triangles, three vertices each, that holds up to `capacity` vertices and draws as many as its
    /// last `rewrite` gave (none at first). Null when the device would not draw it.
    virtual std::unique_ptr<Mesh> createStreamingMesh(std::size_t capacity) = 0;
    /// The effect of `drawShaded`, whose techniques are all made at the first call, while the device is open. Throws
    /// std::runtime_error, naming the cause, when they cannot be made.
    virtual const ShadingEffect& shadingEffect() = 0;
    virtual void drawShaded(const Mesh& mesh, const ShadedDraw& draw) = 0;

    /// Whether nothing has been drawn since the frame began: the picture is still black, and its depth clear.
    virtual bool isBlank() const = 0;
    /// Keeps a copy of the viewport's part of the picture, colour and depth, in place of the one kept before, so that
    /// what stands still in a view need not be drawn again. Returns its number, or 0 when the device keeps none.
    virtual std::uint64_t keepViewport() = 0;
    /// Whether `keepViewport` would keep a copy now. Where it would not in this frame alone, as when the frame goes
    /// straight into the window, the device takes it that a copy is wanted, and makes the next frame so that it can.
    virtual bool canKeepViewport() = 0;
    /// False when another copy was kept since, the picture was made anew, the viewport has moved, or no copy has been
    /// kept or put back for a while.
    virtual bool isKept(std::uint64_t copy) const = 0;
    /// Puts a copy that is kept back where it was taken, but for the parts that are spared, which do not overlap.
    virtual void restoreViewport(std::uint64_t copy, std::span<const FRect> spared) = 0;
    /// Puts the colour of a copy that is kept back inside that part of it, wherever the depth is that of the near
    /// plane, which sealing gave what it covered, and leaves the rest as it is. False, with nothing done, where the
    /// device cannot.
    virtual bool restoreSealed(std::uint64_t /*copy*/, const FRect& /*area*/) { return false; }
    /// A count that moves on whenever the depth of the picture may change: as a frame begins, a clear, a mesh drawn
    /// and a copy put back whole or in part.
    virtual std::uint64_t depthChanges() const { return 0; }
    /// Clears the whole picture to black, with its depth, as at the beginning of a frame.
    virtual void clearPicture() = 0;
    /// Meshes are drawn only inside that part of the picture until the next call; an empty one lets them draw
    /// anywhere again.
    virtual void clipMeshes(const FRect& area) = 0;

    /// Finishes the frame and shows it. May wait for the display. Throws std::runtime_error if drawing failed.
    virtual void present() = 0;
    virtual Picture readPicture() = 0;
};

/// OpenGL 3.3, for the window of `makeNativePlatform`.
std::unique_ptr<DrawingDevice> makeWindowDevice();

/// The same drawing with no display, for any window: the picture can only be read back. It is multisampled only if
/// asked to be.
std::unique_ptr<DrawingDevice> makeOffscreenDevice(int samples = 1);

/// Accepts everything and draws nothing; its picture is black.
std::unique_ptr<DrawingDevice> makeBlindDevice();

} // namespace platform
