#pragma once

#include "framework/scene/FSceneResource.h"
#include "framework/scene/formats/VertexColorAnimationFile.h"

#include <span>

class FPlayController;

/// Animates the vertex colours of a model's meshes, such as a stage's baked light, in two ways at once. Colour slots
/// start from the skin's base colours and are overridden by channels, each faded in and out by its weight track.
/// Keyed vertices take a colour for each key of a table they share. The model's meshes then paint their vertices
/// with both. Colours are 0x00RRGGBB.
class FVertexColorAnimation final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_vertexColorAnimation;
    /// How a mesh's colours take the animation's.
    enum class Paint {
        k_replace,
        k_add, ///< Per channel, held at 255.
    };

    explicit FVertexColorAnimation(FSceneResourceCache& cache) : FSceneResource(cache) {}

    ResourceKind kind() const override { return k_kind; }
    /// A missing or damaged file leaves no slots and no keyed vertices.
    void load(std::string_view path) override;
    /// After 4 bytes, the file's form.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    void releaseReferences() override {}

    /// Colours the slots from the source colours and the channels at the controller's frame. Unless `force`, it
    /// does that only when a weight has moved or the brightness has changed the colours. False only when the
    /// animation has no slots.
    bool evaluateChannels(std::span<const std::uint32_t> sourceColors, const FPlayController& controller, bool force);
    /// Colours the keyed vertices at the controller's frame; without keys it leaves them as they are.
    bool evaluateKeyedColors(const FPlayController& controller);
    /// Scales every current colour, 1 leaving them alone.
    void setBrightness(float brightness);

    bool hasKeyedVertices() const { return m_file.keyedVertexCount != 0; }
    std::span<const std::uint32_t> slotColors() const { return m_slotColors; }
    std::span<const std::uint32_t> keyedColors() const { return m_keyedColors; }

    /// Puts the slot colours into `colors`, one for each vertex of mesh `mesh`. Slots that are not coloured yet and
    /// vertices past the end of `colors` are skipped.
    void paintSlots(std::size_t mesh, std::span<std::uint32_t> colors, Paint paint) const;
    /// Likewise the keyed colours.
    void paintKeyed(std::size_t mesh, std::span<std::uint32_t> colors, Paint paint) const;

    /// Per channel, each held at 255; the top byte is 0.
    static std::uint32_t addColors(std::uint32_t a, std::uint32_t b);

private:
    void take(VertexColorAnimationFile file);
    /// One colour, and the vertices of one mesh that show it.
    struct Stroke {
        std::uint32_t color; ///< An index into the slot or keyed colours.
        std::vector<std::uint32_t> vertices;
    };

    static std::vector<Stroke> slotStrokesOf(const VertexColorAnimationFile::Mesh& mesh);
    static void paintStrokes(const std::vector<Stroke>& strokes, std::span<const std::uint32_t> palette,
                             std::span<std::uint32_t> colors, Paint paint);
    void applyChannel(const FColorChannel& channel, float weight);

    VertexColorAnimationFile m_file;
    std::vector<std::vector<Stroke>> m_slotStrokes;  ///< One list for each mesh.
    std::vector<std::vector<Stroke>> m_keyedStrokes; ///< Likewise.
    std::vector<std::uint32_t> m_slotColors;
    std::vector<std::uint32_t> m_keyedColors;
    std::vector<float> m_weights;         ///< One for each channel.
    std::vector<float> m_previousWeights; ///< Below any weight until the first evaluation.
    /// The colours are to be made afresh: they were never made, or the brightness has changed them since.
    bool m_changed = true;
};
