#pragma once

#include "engine/animation/AGTrack.h"
#include "engine/formats/PictureFile.h"
#include "engine/resources/AGResource.h"
#include "framework/media/image/Bitmap.h"
#include "platform/DrawingDevice.h"

#include <mutex>
#include <optional>

/// A PNG or ".pic" picture on a mesh. A PNG is decoded after it is loaded, at the latest when it is first drawn; the
/// picture goes to the device then.
class AGTexture final : public AGResource {
public:
    static constexpr AGResourceType k_type = AGResourceType::k_texture;

    /// Null when the device refuses it.
    const platform::Texture* bind(platform::DrawingDevice& device);

    /// Readies the ".pic" beside `name` in the colours of a palette file. False when either file is missing, or the
    /// last one has not been uploaded yet.
    bool openPalettized(const std::string& name, const std::string& paletteFile);
    /// Shows what `openPalettized` readied, if anything.
    void uploadPalettized();

    /// Counts the pictures that it has been given; a new one replaces the device's texture.
    std::uint32_t revision() const { return m_revision; }

    /// It keeps the first keys that a material gives it.
    void offerCoordinates(AGTrackUV coordinates);
    const AGTrackUV& coordinates() const { return m_coordinates; }

private:
    void load(ByteView bytes, AGResourceManager& resources) override;
    void decode() override;
    bool isDecoded() const override;
    void show(const PictureFile& picture);

    /// Guards the PNG file and what decoding it makes.
    mutable std::mutex m_decoding;
    /// Until it is decoded.
    Bytes m_png;
    /// Both are dropped once the device has the texture.
    Bitmap m_pixels;
    std::vector<Bytes> m_compressedLevels;
    std::unique_ptr<platform::Texture> m_texture;
    std::optional<PictureFile> m_pending;
    AGTrackUV m_coordinates;
    std::uint32_t m_revision = 0;
};
