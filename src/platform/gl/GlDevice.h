#pragma once

#include "platform/gl/FlatPass.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlEffect.h"
#include "platform/gl/GlMesh.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlReleaseQueue.h"
#include "platform/gl/GlTarget.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

/// The drawing device on OpenGL 3.3. 2D triangles are gathered, with neighbours of equal state merged into one draw,
/// and go to the driver only when a mesh follows or the frame ends. A frame is drawn into a target of the picture's
/// size and then scaled into the window, unless the window shows it as it is, when it is drawn there.
class GlDevice final : public DrawingDevice {
public:
    using ContextMaker = std::function<std::unique_ptr<GlContext>(Window&)>;

    /// Without a number of samples, it multisamples on hardware and not in software.
    GlDevice(ContextMaker makeContext, std::optional<int> samples);
    ~GlDevice() override { close(); }

    void open(Window& window) override;
    void close() override;
    DeviceFeatures features() const override { return m_features; }
    std::int64_t videoMemoryInUse() const override { return m_releaseQueue ? m_releaseQueue->bytesInUse() : 0; }

    std::unique_ptr<Texture> createTexture(const TextureImage& image) override;
    std::unique_ptr<Texture> createTextureAside(const TextureImage& image) override;
    void releaseAside() override;
    std::unique_ptr<Mesh> createMesh(std::span<const MeshVertex> vertices,
                                     std::span<const std::uint16_t> indices) override;

    void beginFrame() override;
    void drawTriangles(std::span<const FlatVertex> vertices, const Texture* texture, BlendMode blend) override;
    void setViewport(const FRect& area) override { m_viewport = area; }
    FRect viewport() const override { return m_viewport; }
    void clearDepth() override;
    void drawMesh(const Mesh& mesh, const MeshState& state) override;
    bool drawsOpaque(const Mesh& mesh, const MeshState& state) const override;
    std::unique_ptr<Mesh> createStreamingMesh(std::size_t capacity) override;
    const ShadingEffect& shadingEffect() override;
    void drawShaded(const Mesh& mesh, const ShadedDraw& draw) override;

    bool sealDepth(bool sealing) override;
    bool isBlank() const override { return m_isBlank && m_flatPass.isEmpty(); }
    std::uint64_t keepViewport() override;
    bool canKeepViewport() override;
    bool isKept(std::uint64_t copy) const override
    {
        return copy != 0 && copy == m_keptNumber && m_viewport == m_keptViewport;
    }
    void restoreViewport(std::uint64_t copy, std::span<const FRect> spared) override;
    bool restoreSealed(std::uint64_t copy, const FRect& area) override;
    std::uint64_t depthChanges() const override { return m_depthChanges; }
    void clearPicture() override;
    void clipMeshes(const FRect& area) override;

    void present() override;
    Picture readPicture() override;

private:
    bool canHold(const TextureImage& image) const;
    /// Where the context was made with the driver's own checks, has the driver tell what they find in each call; the
    /// frame in which it told of one fails, as for an error.
    void listenToDriver();
    void readFeatures();
    void setUp();
    const GlProgram& program(GlProgram::Geometry geometry, bool textured, bool opaque = false) const;
    const GlProgram& flatProgram(bool textured, GlProgram::Tint tint) const;
    /// Builds the 2D gathered, and holds it, or draws it where nothing is held and no mesh follows.
    void flushTriangles(bool underMesh = false);
    /// Holds 2D with the views held: over a view's meshes with them, and under the first mesh of a frame in a view of
    /// its own that has none, so that the 2D over the meshes may leave out of it what it covers opaque. False where
    /// nothing is held and no mesh follows, and the 2D is not held.
    bool holdFlat(std::span<const FlatVertex> vertices, std::span<const FlatPass::Batch> batches, bool underMesh);
    /// Draws what the pass has built, and empties it.
    void drawBuilt();
    void drawFlat(std::span<const FlatVertex> vertices, std::span<const FlatPass::Batch> batches);
    /// The 2D under a frame's first mesh is most of a pricing game's pixels, and from one frame to the next it mostly
    /// stays the same, but for small parts such as a marquee's bulbs. So, while a frame is drawn into the window, it
    /// is drawn into a copy, later frames draw into that copy again only the tiles that their triangles change, and
    /// the copy, kept in the window's formats and rows, is copied into the window as it is. Every pixel of the copy is
    /// then drawn by the same clear and triangles as the frame would have drawn it with. From a layer over much of the
    /// picture that changes up, as a dimming that fades, the triangles are drawn over the copy in the window. Takes
    /// what the pass has built; false when too much has changed since a frame before that the copy did not serve, and
    /// nothing was drawn.
    bool drawUnderFromCopy();
    /// Draws the triangles of `trace` again in the tiles marked, in the copy bound, under the depth of the far plane;
    /// the rest keep the near one's. Then the triangles after those, up to the first `count`, over the whole copy.
    void redrawUnder(const std::vector<std::uint8_t>& changed, std::span<const FlatPass::Trace> trace,
                     std::size_t count);
    /// Clears the copy bound and draws the first `count` triangles built into it.
    void drawUnderWhole(std::size_t count);
    /// The triangles built, by their place in drawing order, with their batches.
    std::pair<std::vector<FlatVertex>, std::vector<FlatPass::Batch>>
    selectTriangles(const std::function<bool(std::size_t)>& wanted) const;
    /// In the driver's rows, which count from the bottom.
    FRect fromBottom(const FRect& area) const;
    void drawIntoWindow();
    void letGoOfShownFrame();
    /// In at most `rounds` rounds now; what is left of them is owed to the next call.
    void letGoOfDeletedTextures(int rounds);
    enum class PictureRows { k_bottomFirst, k_topFirst };
    /// Draws that part of a picture of the picture's size where it lies in the picture, unblended, through `sampler`
    /// (0 for the texture's own filter).
    void drawPicture(GLuint picture, const FRect& part, GLuint sampler, PictureRows rows = PictureRows::k_bottomFirst);
    /// Draws the two triangles of `quad` into what is bound, unblended, by `program` for a picture of `size`.
    void drawQuad(std::span<const FlatVertex, 6> quad, const GlProgram& program, FSize size);
    /// Clears the colour of the picture bound, where the frame has put that off and nothing has covered it since.
    void drawOwedClear();
    /// Binds what the frame is drawn into, the window or the target.
    void bindPicture() const;
    /// Flushes the 2D triangles before a mesh, and gives the view the depth that it reads.
    void beginMeshDraw();

    /// A mesh's draw, with all that it takes, as it was asked for.
    struct MeshDraw {
        GlMesh::Call call;
        const GlProgram* program = nullptr;
        MeshState state; ///< Its light is `light`.
        std::optional<Light> light;
        GLuint texture = 0;
        bool opaque = false;
        FRect viewport;
        FRect clip; ///< In the driver's rows; empty for none.
    };
    /// Sets the viewport, the clip (in the driver's rows, empty for none), the depth test and culling for a mesh; after
    /// the mesh draw `before`, drawn with `clipBefore` and nothing given the driver since, only what differs from it.
    void applyMeshState(const FRect& viewport, const FRect& clip, const MeshDraw* before = nullptr,
                        const FRect& clipBefore = {});
    /// With its state, and that clip. In a run of mesh draws with nothing else given the driver between them, each
    /// after the first sets only the state in which it differs from the one `before` it, drawn with `clipBefore`.
    void drawNow(const MeshDraw& draw, const FRect& clip, const MeshDraw* before = nullptr,
                 const FRect& clipBefore = {});
    /// The opaque 2D drawn over a view hides what the view draws there, and in software every pixel shaded costs. So
    /// from the clear of a view's depth, its meshes are held, and the 2D over them and the views after them, until
    /// something needs the picture or its depth: the pixels that a later 2D covers opaque are then given the depth of
    /// the near plane before each view's meshes, so that the depth test turns them away there, and that depth is owed
    /// until something reads it.
    void drawHeld();
    /// With what that depth is owed to.
    void clearDepthIn(const FRect& area);
    /// Clears the depth of those parts of the picture to `depth`.
    void clearDepthOf(std::span<const FRect> parts, float depth);
    /// Gives the parts whose depth is owed that of the meshes that were left out of them, drawn again there into
    /// depth alone over the clear that they were drawn on.
    void settleDepth();
    /// Draws what is gathered, the 2D and the meshes held.
    void drawGathered();
    void meshChanging(GLuint vertexArray);

    ContextMaker m_makeContext;
    std::optional<int> m_wantedSamples;
    Window* m_window = nullptr;
    std::unique_ptr<GlContext> m_context;
    std::thread::id m_mainThread;
    /// Makes textures on other threads, one at a time.
    std::unique_ptr<GlContext> m_sharing;
    std::mutex m_sharingMutex;
    std::shared_ptr<GlReleaseQueue> m_releaseQueue;
    std::optional<GlTarget> m_target;
    std::vector<GlProgram> m_programs;
    /// The flat programs that mix the colours of a triangle's corners, untextured and then textured.
    std::vector<GlProgram> m_unevenPrograms;
    /// Made when it is first asked for, since the game draws no shaded mesh.
    std::optional<GlEffect> m_effect;
    /// The first that the driver's checks told of since the last frame was shown, with its type.
    std::string m_driverSaid;
    DeviceFeatures m_features;
    bool m_hasDxt1 = false;
    bool m_hasClipControl = false;
    /// That of the window's depth buffer, where the 3D views can use it; 0 where they cannot.
    GLenum m_windowDepthFormat = 0;
    /// Whether copies of a view can be kept of the window's own picture.
    bool m_copiesWindow = false;

    GLuint m_flatArray = 0;
    GLuint m_flatBuffer = 0;
    GLuint m_exactSampler = 0;
    FlatPass m_flatPass;
    FSize m_pictureSize;
    /// Into the window's own buffers, and not into `m_target`.
    bool m_drawsIntoWindow = false;
    /// The last frame went into the window and was shown, and the window has not been cleared since.
    bool m_windowHoldsFrame = false;
    /// Of the letting go of deleted textures, the round that comes next, while some are still owed.
    std::optional<int> m_letGoRound;
    /// A view asked for a copy while the frame went into the window; the next goes into the target.
    bool m_copyWanted = false;
    FRect m_viewport;
    bool m_depthCleared = false;
    /// The clear of the colour that begins a frame waits until something draws: where a copy goes back over the whole
    /// picture first, the driver is given nothing to finish before it copies.
    bool m_clearOwed = false;
    std::uint64_t m_depthChanges = 0;
    bool m_isBlank = false;
    FRect m_meshClip;

    /// A view whose meshes are held: the part that its clear of the depth clears, its meshes, the 2D that was drawn
    /// after them and the pixels that this covers opaque. The 2D under a frame's first mesh is held in one with no
    /// part cleared and no mesh.
    struct HeldView {
        FRect viewport;
        FRect cleared;
        std::vector<MeshDraw> draws;
        std::vector<FlatVertex> vertices;
        std::vector<FlatPass::Batch> batches;
        std::vector<FRect> covered;
    };
    std::vector<HeldView> m_held;
    bool m_sealing = false;
    /// The parts of the picture whose depth the draws left at the near plane, top row first.
    struct OwedDepth {
        std::vector<FRect> parts;
        std::vector<MeshDraw> draws;
    };
    std::vector<OwedDepth> m_owed;
    std::shared_ptr<GlMeshChanging> m_meshChanging = std::make_shared<GlMeshChanging>();

    /// The copy that `keepViewport` took, made when it is first asked for, and where it was taken from.
    std::optional<GlTarget> m_kept;
    bool m_keptFromWindow = false; ///< In the window's formats, when it was taken from the window.
    FRect m_keptViewport;
    std::uint64_t m_keptNumber = 0; ///< 0 while nothing is kept.
    std::uint64_t m_copiesTaken = 0;
    int m_framesKeptUnused = 0;

    /// The copy that `drawUnderFromCopy` draws into, the triangles that it holds, whether it holds them, and the
    /// triangles of the last frame that went that way.
    std::optional<GlTarget> m_under;
    std::vector<FlatPass::Trace> m_underTrace;
    std::vector<FlatPass::Trace> m_lastTrace;
    bool m_underKept = false;
    /// The last frame drew only the copy's changed tiles again.
    bool m_underDrawnInPart = false;
    int m_framesUnderUnused = 0;
};

} // namespace platform
