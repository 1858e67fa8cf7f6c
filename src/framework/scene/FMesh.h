#pragma once

#include "framework/scene/FEffectPool.h"
#include "framework/scene/formats/SceneModelFile.h"
#include "platform/DrawingDevice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class FSoftwareSkin;
class FVertexColorAnimation;
struct FRenderContext3D;

/// One drawable piece of a scene model. Its vertices take their point, normal, colour and texture coordinates from
/// the model's software skin through the maps of its block, and its indices make a strip or a list of triangles.
/// It keeps each stream of vertex data on this side of the device: the skin's deformed points replace the
/// positions and normals, vertex-colour animations paint the colours, and `revision` tells the device's copy that
/// it is out of date. Mesh i of a model draws with the model's material i. Its model owns it.
///
/// Its device side is one device mesh of separate triangles, made when its model is prepared, written again from the
/// streams when they have changed, and drawn through the technique of its model's render class and the textures that
/// its material turned on.
class FMesh {
public:
    /// What a material has turned on in the effect as it applied itself.
    struct TextureSwitches {
        bool base = false;
        bool secondBase = false;
        bool opacity = false;
        bool mask = false; ///< Changes nothing in the layout.
        bool warp = false;
        bool mixed = false;
    };
    /// How the textures of a draw combine, 0 (none) to 10 (both bases and the opacity, mixed), and how many
    /// texture-coordinate streams that takes. Every stream holds the same coordinates.
    struct Layout {
        std::uint32_t textureMode = 0;
        std::uint32_t coordinateStreams = 0;

        friend bool operator==(const Layout&, const Layout&) = default;
    };
    static Layout layoutFor(const TextureSwitches& switches);
    /// The switches as the effect holds them.
    static TextureSwitches switchesOf(const FEffectPool& effect);
    /// None for a combination that has no technique of its own, which then keeps the one that was current.
    static std::optional<EffectTechnique> techniqueFor(std::int32_t renderClass, std::uint32_t textureMode);

    /// Takes the block, which the model file's reader has checked against this skin, and fills the streams from it.
    void load(SceneModelFile::Mesh block, const FSoftwareSkin& skin);
    /// When the context's current skin has deformed since the last look, copies its deformed points and normals
    /// into the positions and normals.
    void update(const FRenderContext3D& context);

    std::uint32_t keptValue() const { return m_block.kept; }
    std::size_t vertexCount() const { return m_block.pointMap.size(); }
    std::span<const std::uint16_t> pointMap() const { return m_block.pointMap; }
    std::span<const std::uint16_t> colorMap() const { return m_block.colorMap; }
    std::span<const std::uint16_t> coordinateMap() const { return m_block.coordinateMap; }
    std::span<const std::uint16_t> indices() const { return m_block.indices; }
    bool isStrip() const { return m_block.strip; }
    /// What a draw makes: a strip's indices less two, or a list's stored count.
    std::size_t triangleCount() const;
    /// Three vertices a triangle, in the order and with the winding that they are drawn in; a strip's every second
    /// triangle turned back so that all face the same way.
    std::vector<std::uint16_t> triangleList() const;

    /// One entry for each vertex.
    std::span<const FVector3> positions() const { return m_positions; }
    std::span<const FVector3> normals() const { return m_normals; }
    std::span<const FPointF> coordinates() const { return m_coordinates; }
    /// 0xAARRGGBB, one for each vertex; none at all when the block has no colour map. Vertices past the colour map
    /// are white until an animation paints them.
    std::span<const std::uint32_t> colors() const { return m_colors; }
    bool hasColors() const { return !m_colors.empty(); }
    /// Moves each time a stream changes.
    std::uint64_t revision() const { return m_revision; }

    /// The two colour steps of an animation, for this mesh as mesh `index` of its model: the colour slots' runs, then
    /// the keyed colours' groups. These write into the colour stream, which `lockColours` must hold; those with a
    /// target add into a buffer of one entry for each vertex instead, each channel held at 255. A mesh without colours
    /// is left alone, and so are vertices that the animation names past the end.
    void applyColourRuns(std::size_t index, const FVertexColorAnimation& animation);
    void applyColourGroups(std::size_t index, const FVertexColorAnimation& animation);
    void applyColourRuns(std::size_t index, const FVertexColorAnimation& animation,
                         std::span<std::uint32_t> target) const;
    void applyColourGroups(std::size_t index, const FVertexColorAnimation& animation,
                           std::span<std::uint32_t> target) const;
    /// False for a mesh without colours. Otherwise the colour stream is held for writing until `unlockColours`, which
    /// hands what was written on to the device.
    bool lockColours();
    void unlockColours();
    /// Puts the skin's base colours back into the colour stream.
    void restoreColours(const FSoftwareSkin& skin);
    /// The skin's base colours as this mesh's colour stream would hold them.
    std::vector<std::uint32_t> baseColours(const FSoftwareSkin& skin) const;
    /// Replaces the colour stream, as far as both reach.
    void copyColours(std::span<const std::uint32_t> colors);

    /// Takes the layout from the switches that the material has just turned on, and makes the device's mesh, when the
    /// context has a device and the mesh has triangles.
    void createDeviceObjects(FRenderContext3D& context);
    /// Takes the layout again, after the model's materials changed.
    void rebuildLayout(const FRenderContext3D& context);
    /// Through the context's device, with its transforms, material and light, and the scene's material descriptor;
    /// the texture switches are off afterwards.
    void draw(FRenderContext3D& context);
    void setRenderClass(std::int32_t renderClass) { m_renderClass = renderClass; }
    std::int32_t renderClass() const { return m_renderClass; }
    Layout layout() const { return m_layout; }
    bool hasDeviceObjects() const { return m_deviceMesh != nullptr; }

private:
    SceneModelFile::Mesh m_block;
    std::vector<FVector3> m_positions;
    std::vector<FVector3> m_normals;
    std::vector<FPointF> m_coordinates;
    std::vector<std::uint32_t> m_colors;
    std::uint64_t m_revision = 0;
    std::uint64_t m_deformationsSeen = 0;

    std::unique_ptr<platform::Mesh> m_deviceMesh;
    /// The revision of the streams that the device's mesh holds.
    std::uint64_t m_deviceRevision = 0;
    Layout m_layout;
    std::int32_t m_renderClass = 0;
};
