#pragma once

#include "framework/core/FColor.h"
#include "framework/core/FHandle.h"
#include "framework/graphics/FDeviceState3D.h"
#include "framework/graphics/FDrawStateStack.h"
#include "framework/graphics/FSceneObject.h"
#include "platform/DrawingDevice.h"

#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

class FFont;
class FMaterial;
class FPixmap;
struct FRenderContext3D;
struct FTextLayout;
struct PixelRecord;

enum class Flip { k_none = 0, k_horizontal = 1, k_vertical = 2, k_both = 3 };

struct FImageStyle {
    FColor color = k_white; ///< Multiplies the pixels.
    FPointF scale{1, 1};
    float angle = 0; ///< In degrees, counter-clockwise about the image's pivot.
    Flip flip = Flip::k_none;
};

/// Where a part of a picture lies in its texture, which holds only the stored pixels, bottom row first: u runs across
/// from the left edge of those pixels and v up from their bottom row. A flipped part has the two ends of that axis
/// swapped.
struct FTextureRect {
    float u0 = 0;
    float vTop = 0;
    float u1 = 0;
    float vBottom = 0;

    friend bool operator==(const FTextureRect&, const FTextureRect&) = default;
};

/// The texture coordinates of a rectangle of a picture, in the picture's pixels from its top-left corner, as far as
/// the stored pixels reach; the whole of an untrimmed, unflipped picture is (0, 1, 1, 0). A texture scale s measures
/// the rectangle in a picture s times the size, while the texture keeps the picture's own pixels.
FTextureRect computeTextureUV(const PixelRecord& pixels, const FRect& part, Flip flip);

/// What widgets draw with: images, rectangles and text, in the coordinates of the container being drawn and clipped
/// to it. Empty handles and images without pixels draw nothing. Main thread only.
class FRenderer final {
public:
    /// A renderer without a device. It loads the images and fonts it is given and draws nothing, on any thread.
    FRenderer() = default;
    explicit FRenderer(platform::DrawingDevice& device) : m_device(&device) {}
    /// A renderer that draws nothing and loads nothing: it adds each image that it is given and that is not loaded
    /// to `unloaded`, and skips the texts.
    explicit FRenderer(std::vector<FHandle<FPixmap>>& unloaded) : m_unloaded(&unloaded) {}

    /// Null for a renderer that draws nothing.
    platform::DrawingDevice* device() const { return m_device; }
    FSize virtualSize() const { return m_virtualSize; }

    /// Clears the picture and forgets the states of the last frame.
    void beginFrame(FSize virtualSize);
    /// Moves everything that is drawn but rectangle edges, in pixels of the screen.
    void setPixelOffset(FPointF offset) { m_pixelOffset = offset; }

    /// Enters a container. False when nothing of it can be seen; it must be popped either way.
    bool pushState(const FContainerTransform& container);
    void popState() { m_states.pop(); }
    const FDrawStateStack& states() const { return m_states; }

    /// Holds for all that is drawn from now on. A value that is no mode changes nothing.
    void setBlendMode(BlendMode mode);

    void fillRect(FColor color, const FRect& rect);
    /// A debugging aid: the top, right and bottom edges, in the screen's coordinates, not clipped and not offset.
    void drawRectEdges(FColor color, const FRect& rect);
    /// One pixel wide, from the pixel at `from` to the one at `to`, both drawn, like a rectangle in the container.
    void drawLine(FColor color, FPoint from, FPoint to);

    /// Draws the part `source` of an image whose top-left corner is at `position`.
    void drawImage(const FHandle<FPixmap>& image, const FRect& source, FPoint position, const FImageStyle& style = {});
    /// The whole image.
    void drawImageAt(const FHandle<FPixmap>& image, FPoint position, const FImageStyle& style = {});
    /// The whole image, stretched over a rectangle.
    void drawImageIn(const FHandle<FPixmap>& image, const FRect& target, FColor color = k_white,
                     Flip flip = Flip::k_none, float angle = 0);

    static constexpr std::size_t k_allCharacters = std::numeric_limits<std::size_t>::max();
    /// Draws a text that the font has laid out, aligned on `origin` as the layout says.
    void drawText(FFont& font, const FTextLayout& layout, FPointF origin, std::size_t maxCharacters = k_allCharacters);

    /// Sets the viewport for a 3D view, until `end3D`. A second call before that does nothing.
    void begin3D(const FRect& viewport);
    void end3D();
    /// Brings back the 2D state that a frame starts with.
    void resetDeviceState();
    /// Grows with each frame, each polygon handed to the device, each 3D view or context and each scene object drawn:
    /// while it stays the same, nothing has been drawn.
    std::uint64_t drawCount() const { return m_drawCount; }
    /// The frames begun: the number of the one being drawn, 0 before the first.
    std::uint64_t frameNumber() const { return m_frames; }

    /// The context of the 3D view being drawn, whose device state `setTransform` writes; none outside a 3D view. Given
    /// as the view's context, which is that state too.
    template <class Context>
    void setContext3D(Context* context)
    {
        ++m_drawCount;
        m_context3D = context;
        m_deviceState3D = context;
    }
    FRenderContext3D* context3D() const { return m_context3D; }
    void setTransform(FDeviceState3D::Transform which, const FMatrix4& matrix);
    /// Mark the object busy, then have it draw itself, or make its device objects.
    void drawSceneObject(FSceneObject& object);
    void prepareSceneObject(FSceneObject& object);

    /// How deep the 2D layers count as lying: 1 (far) when a frame begins, 0 after `resetDepth`.
    float getDepth() const { return m_depth; }
    void resetDepth() { m_depth = 0; }

private:
    /// True when the image is only to be noted.
    bool noteUnloaded(const FHandle<FPixmap>& image);
    /// With the root held locked.
    const platform::Texture* textureOf(FPixmap& root);
    void drawPolygon(const FClipPolygon& outline, FColor color, const platform::Texture* texture = nullptr,
                     const FMatrix3& toTexture = {});

    /// A material that the frames have drawn, and the last frame that did.
    struct Drawn {
        FWeakHandle<FMaterial> material;
        std::uint64_t frame = 0;
    };

    void releaseUndrawnTextures();

    platform::DrawingDevice* m_device = nullptr;
    std::vector<FHandle<FPixmap>>* m_unloaded = nullptr;
    FSize m_virtualSize = k_screenSize;
    FPointF m_pixelOffset;
    FDrawStateStack m_states;
    BlendMode m_blendMode = BlendMode::k_alpha;
    float m_depth = 1;
    std::uint64_t m_drawCount = 0;
    std::uint64_t m_frames = 0;
    std::unordered_map<const FMaterial*, Drawn> m_drawn;
    std::optional<FRect> m_viewportBefore3D;
    std::vector<platform::FlatVertex> m_vertices;
    FRenderContext3D* m_context3D = nullptr;
    FDeviceState3D* m_deviceState3D = nullptr;
};
