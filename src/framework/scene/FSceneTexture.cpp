#include "framework/scene/FSceneTexture.h"

#include "framework/core/FDebug.h"
#include "framework/core/FString.h"
#include "framework/core/Hash.h"
#include "framework/media/image/Dxt1.h"
#include "framework/media/image/Png.h"
#include "framework/media/image/RiffPalette.h"
#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FPlayController.h"
#include "framework/scene/FRenderContext3D.h"
#include "platform/DrawingDevice.h"

namespace {

enum class TextureFile { k_png, k_dds, k_unknown };

/// By what the name holds, anywhere in it; PNG first.
TextureFile fileKind(std::string_view path)
{
    const std::string name = FString::toLower(path);
    if (name.find(".png") != std::string::npos)
        return TextureFile::k_png;
    return name.find(".dds") != std::string::npos ? TextureFile::k_dds : TextureFile::k_unknown;
}

Bitmap readPngTexture(ByteView file, std::span<const PaletteEntry> palette)
{
    BigEndianReader reader(file);
    Bitmap image = toBitmap(decodePng(reader, PngGray::k_asColor, palette));
    // A surface has no alpha of its own: what shows through is the material's opacity, or an opacity texture.
    for (FColor& pixel : image.pixels)
        pixel.a = 255;
    return image;
}

/// The shading's texture and its switch for each role that has a slot there, and the matrix that moves its
/// coordinates, for those that move.
struct RoleSlot {
    TextureRole role;
    EffectParameter texture;
    EffectParameter present;
    std::optional<EffectParameter> coordinates;
};

constexpr std::array k_roleSlots{
    RoleSlot{TextureRole::k_base, EffectParameter::k_texBase, EffectParameter::k_hasBaseTex,
             EffectParameter::k_uvMatD1},
    RoleSlot{TextureRole::k_mask, EffectParameter::k_texMask, EffectParameter::k_hasMaskTex, std::nullopt},
    RoleSlot{TextureRole::k_opacity, EffectParameter::k_texOpac, EffectParameter::k_hasOpacTex,
             EffectParameter::k_uvMatOp},
    RoleSlot{TextureRole::k_warp, EffectParameter::k_texWarp, EffectParameter::k_hasWarpTex, std::nullopt},
    RoleSlot{TextureRole::k_secondBase, EffectParameter::k_texBase2, EffectParameter::k_hasBaseTex2,
             EffectParameter::k_uvMatD2},
};

const RoleSlot* slotOf(TextureRole role)
{
    const auto* found = std::ranges::find(k_roleSlots, role, &RoleSlot::role);
    return found == k_roleSlots.end() ? nullptr : found;
}

/// Made no wider and no taller than the device's largest texture, as the device would have it, by the mean of the
/// pixels that each pixel of the smaller picture covers; the texture coordinates find the same picture on it. A
/// picture that fits, or a device that tells no limit, is left as it is.
Bitmap fitted(Bitmap image, int largest)
{
    const FSize size{std::min(image.size.width, largest), std::min(image.size.height, largest)};
    if (largest <= 0 || size == image.size)
        return image;
    Bitmap scaled(size);
    // The pixels of a side `from` long that pixel `i` of a side `to` long covers: from the first to before the last.
    const auto span = [](int i, int from, int to) {
        return std::pair{i * from / to, std::max((i + 1) * from / to, i * from / to + 1)};
    };
    for (int y = 0; y < size.height; ++y) {
        const auto [top, bottom] = span(y, image.size.height, size.height);
        for (int x = 0; x < size.width; ++x) {
            const auto [left, right] = span(x, image.size.width, size.width);
            std::array<int, 4> sum{};
            for (int row = top; row < bottom; ++row)
                for (int column = left; column < right; ++column) {
                    const FColor pixel = image.at(column, row);
                    sum[0] += pixel.b;
                    sum[1] += pixel.g;
                    sum[2] += pixel.r;
                    sum[3] += pixel.a;
                }
            const int count = (bottom - top) * (right - left);
            const auto mean = [&](int channel) {
                return static_cast<std::uint8_t>((sum[channel] + count / 2) / count);
            };
            scaled.at(x, y) = {mean(0), mean(1), mean(2), mean(3)};
        }
    }
    return scaled;
}

/// Stretched by 1 in both directions, shifted by nothing and not turned.
constexpr FUVKey k_standingStill{1, 1, 0, 0, 0};

/// Not a transform: the shading reads the key's values from their places. The angle goes under the first row, the
/// first two values into the third row and the last two into the fourth.
FMatrix4 coordinateMatrix(const FUVKey& key)
{
    FMatrix4 matrix{{1, 0, 0.5f, 0.5f, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1}};
    matrix[4] = key[k_uvAngle];
    matrix[8] = key[0];
    matrix[9] = key[1];
    matrix[12] = key[2];
    matrix[13] = key[3];
    return matrix;
}

} // namespace

FSceneTexture::FSceneTexture(FSceneResourceCache& cache) : FSceneResource(cache) {}

FSceneTexture::~FSceneTexture() = default;

void FSceneTexture::load(std::string_view path)
{
    loadWithPalette(path, {});
}

void FSceneTexture::loadWithPalette(std::string_view path, std::string_view palettePath)
{
    const std::optional<Bytes> file = readFile(path);
    m_state = State::k_failed;
    if (!file)
        return;
    std::vector<PaletteEntry> palette;
    if (!palettePath.empty()) {
        const std::optional<Bytes> paletteFile = readFile(palettePath);
        if (!paletteFile)
            return;
        palette = readRiffPalette(*paletteFile);
        m_role = TextureRole::k_base;
    }
    decode(path, *file, palette);
    m_size = m_pixels.size;
    m_state = State::k_loaded;
}

void FSceneTexture::loadFromMemory(std::string_view name, const FResourceContainer& container)
{
    m_state = State::k_failed;
    const std::optional<ByteView> entry = container.entry(::hashName(name));
    if (!entry)
        return;
    decode(name, *entry);
    m_size = m_pixels.size;
    m_state = State::k_loaded;
}

void FSceneTexture::decode(std::string_view path, ByteView file, std::span<const PaletteEntry> palette)
{
    switch (fileKind(path)) {
    case TextureFile::k_png: m_pixels = readPngTexture(file, palette); return;
    case TextureFile::k_dds: m_pixels = readDds(file); return;
    case TextureFile::k_unknown: FDebug::corruptedFile().raiseText("i can't load this surface");
    }
}

void FSceneTexture::createTexture(FRenderContext3D& context)
{
    using platform::TextureImage;
    if (m_texture || !isReady() || !context.m_device)
        return;
    const Bitmap image = fitted(std::move(m_pixels), context.m_device->features().maxTextureSize);
    const ByteView pixels(reinterpret_cast<const std::uint8_t*>(image.pixels.data()),
                          image.pixels.size() * sizeof(FColor));
    m_texture = context.m_device->createTexture({image.size, TextureImage::k_bgra, TextureImage::k_surface, {pixels}});
    FDebug::check(m_texture != nullptr, "i can't read this texture");
    m_pixels = {};
}

void FSceneTexture::apply(FRenderContext3D& context, std::size_t stage, TextureRole role) const
{
    context.setSampler(stage, m_texture.get());
    FEffectPool& effect = context.m_effect;
    const RoleSlot* slot = slotOf(role);
    // Without a device texture, as when its file was missing, the stage stays empty and the mesh untextured.
    if (slot && m_texture) {
        effect.setTexture(slot->texture, m_texture.get());
        effect.setBool(slot->present, true);
    }
    if (context.m_defaultMaterial && !context.m_defaultMaterial->textured)
        for (const EffectParameter present :
             {EffectParameter::k_hasBaseTex, EffectParameter::k_hasBaseTex2, EffectParameter::k_hasOpacTex})
            effect.setBool(present, false);

    const FUVTrack* track = context.m_uvTrack;
    const bool moves = context.m_uvController && track && track->frames.size() > 1;
    // One switch moves the coordinates of every slot, so a slot that does not move is still written: as standing
    // still, not as whatever the last texture of its role left there.
    if (slot && slot->coordinates)
        effect.setMatrix(
            *slot->coordinates,
            coordinateMatrix(moves ? track->sample(context.m_uvController->currentFrame()) : k_standingStill));
    effect.setBool(EffectParameter::k_uvAnim, moves);
}
