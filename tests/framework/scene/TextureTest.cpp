#include "MaterialRig.h"
#include "framework/core/Hash.h"
#include "framework/files/ByteWriter.h"
#include "framework/media/image/Dxt1.h"
#include "framework/media/image/RiffPalette.h"
#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FPlayController.h"
#include "support/Failures.h"

namespace {

using Texture = MaterialRig;

/// Two rows: red over half-transparent blue.
Bitmap twoRows()
{
    Bitmap image({1, 2});
    image.at(0, 0) = FColor::rgba(255, 0, 0);
    image.at(0, 1) = FColor::rgba(0, 0, 255, 100);
    return image;
}

TEST_F(Texture, IsReadByTheKindThatItsNameSays)
{
    const Bytes png = encodePng(twoRows(), PngChannels::k_colorAndAlpha);
    const Bytes dds = writeDxt1Dds(Bitmap({4, 4}, k_white));
    const struct {
        std::string name;
        const Bytes& file;
        bool loads;
    } cases[] = {
        {"a.png", png, true},  {"B.PNG", png, true}, {"c.dds.png", png, true}, {"d.png.dds", png, true},
        {"e.dds", dds, true},  {"f.DDS", dds, true}, {"g.png", dds, false},    {"h.dds", png, false},
        {"i.tga", png, false}, {"j", png, false},
    };
    for (const auto& [name, file, loads] : cases) {
        SCOPED_TRACE(name);
        m_context.addFile(name, file);
        FSceneTexture& texture = *m_cache.createUnshared<FSceneTexture>("none");
        if (loads) {
            texture.load(name);
            EXPECT_TRUE(texture.isReady());
            EXPECT_FALSE(texture.pixels().pixels.empty());
        } else {
            EXPECT_THAT([&] { texture.load(name); }, failsWith("corrupted"));
            EXPECT_TRUE(texture.isFailed());
        }
        m_cache.release(texture);
    }
    EXPECT_TRUE(load<FSceneTexture>("missing.png")->isFailed()) << "missing, which is not damaged";
}

/// A PNG of three bytes a pixel, written chunk by chunk: its rows unfiltered in one stored block.
Bytes rgbPng(FSize size, ByteView rows)
{
    BigEndianWriter file;
    file.writeBytes(Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    const auto chunk = [&](std::string_view type, const Bytes& data) {
        file.writeInt32(static_cast<std::int64_t>(data.size()));
        const std::string typed = std::string(type) + std::string(asText(data));
        file.writeBytes(asBytes(typed));
        file.writeInt32(nameKey(typed));
    };
    BigEndianWriter header;
    header.writeInt32(size.width);
    header.writeInt32(size.height);
    header.writeBytes(Bytes{8, 2, 0, 0, 0});
    chunk("IHDR", header.take());

    Bytes filtered;
    const auto rowBytes = static_cast<std::size_t>(size.width) * 3;
    for (std::size_t row = 0; row < static_cast<std::size_t>(size.height); ++row) {
        filtered.push_back(0);
        const ByteView bytes = rows.subspan(row * rowBytes, rowBytes);
        filtered.insert(filtered.end(), bytes.begin(), bytes.end());
    }
    std::uint32_t low = 1, high = 0;
    for (const std::uint8_t byte : filtered) {
        low = (low + byte) % 65521;
        high = (high + low) % 65521;
    }
    BigEndianWriter deflated;
    deflated.writeBytes(Bytes{0x78, 0x01, 0x01});
    const auto length = static_cast<std::uint16_t>(filtered.size());
    for (const std::uint16_t word : {length, static_cast<std::uint16_t>(~length)}) {
        deflated.writeByte(word & 0xFF);
        deflated.writeByte(word >> 8);
    }
    deflated.writeBytes(filtered);
    deflated.writeInt32(high << 16 | low);
    chunk("IDAT", deflated.take());
    chunk("IEND", {});
    return file.take();
}

TEST_F(Texture, IsOpaqueAndTopRowFirst)
{
    addPng("rows.png", twoRows());
    EXPECT_THAT(load<FSceneTexture>("rows.png")->pixels().pixels,
                testing::ElementsAre(FColor::rgba(255, 0, 0), FColor::rgba(0, 0, 255)));

    // A gray picture on a surface is gray, not a white mask.
    m_context.addFile("gray.png", encodePng(Bitmap({1, 1}, k_white.withAlpha(90)), PngChannels::k_alphaAsGray));
    EXPECT_THAT(load<FSceneTexture>("gray.png")->pixels().pixels, testing::ElementsAre(FColor::rgba(90, 90, 90)));

    // Three bytes a pixel, red, green and blue in that order.
    m_context.addFile("rgb.png", rgbPng({2, 2}, Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}));
    EXPECT_THAT(load<FSceneTexture>("rgb.png")->pixels().pixels,
                testing::ElementsAre(FColor::rgba(255, 0, 0), FColor::rgba(0, 255, 0), FColor::rgba(0, 0, 255),
                                     FColor::rgba(10, 20, 30)));

    m_context.addFile("blocks.dds", writeDxt1Dds(Bitmap({5, 3}, FColor::rgba(255, 0, 0))));
    const FSceneTexture* blocks = load<FSceneTexture>("blocks.dds");
    EXPECT_EQ(blocks->size(), (FSize{5, 3}));
    EXPECT_EQ(blocks->pixels(), Bitmap({5, 3}, FColor::rgba(255, 0, 0)));
}

/// A ".dds" file of 4 x 4 pixels: of blocks under the code, or without one of pixels of the bits that the masks of
/// red, green and blue place.
Bytes ddsFile(std::string_view code, const Bytes& data, std::uint32_t bits = 0)
{
    LittleEndianWriter writer;
    writer.writeBytes(asBytes("DDS "));
    for (const std::uint32_t word : {124u, 0x1007u, 4u, 4u})
        writer.writeInt32(word);
    writer.writeBytes(Bytes(80 - writer.size()));
    writer.writeInt32(code.empty() ? 0x40 : 0x4);
    writer.writeBytes(code.empty() ? Bytes(4) : asBytes(code));
    for (const std::uint32_t word : {bits, 0xFF0000u, 0xFF00u, 0xFFu})
        writer.writeInt32(word);
    writer.writeBytes(Bytes(128 - writer.size()));
    writer.writeBytes(data);
    return writer.take();
}

TEST_F(Texture, ReadsTheCommonKindsOfDdsFileAndRefusesTheOthersByName)
{
    // Both end colours red, every texel the last of the four: black where the block may be clear, else red.
    const Bytes colours{0x00, 0xF8, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF};
    Bytes alphaThenColours(8, 0x55);
    alphaThenColours.insert(alphaThenColours.end(), colours.begin(), colours.end());
    Bytes bgr, bgrx;
    for (int i = 0; i < 16; ++i) {
        bgr.insert(bgr.end(), {0, 0, 255});
        bgrx.insert(bgrx.end(), {0, 0, 255, 0});
    }
    const struct {
        std::string name;
        Bytes file;
        FColor seen;
    } cases[] = {{"dxt1.dds", ddsFile("DXT1", colours), k_black},
                 {"dxt3.dds", ddsFile("DXT3", alphaThenColours), FColor::rgba(255, 0, 0)},
                 {"dxt5.dds", ddsFile("DXT5", alphaThenColours), FColor::rgba(255, 0, 0)},
                 {"rgb.dds", ddsFile("", bgr, 24), FColor::rgba(255, 0, 0)},
                 {"rgbx.dds", ddsFile("", bgrx, 32), FColor::rgba(255, 0, 0)}};
    for (const auto& [name, file, seen] : cases) {
        m_context.addFile(name, file);
        EXPECT_EQ(load<FSceneTexture>(name)->pixels(), Bitmap({4, 4}, seen)) << name;
    }
    EXPECT_THAT([&] { readDds(ddsFile("ATI2", alphaThenColours)); }, failsWith("ATI2"));
    EXPECT_THAT([&] { readDds(ddsFile("", bgr, 16)); }, failsWith("24"));
    EXPECT_THAT([&] { readDds(ddsFile("", Bytes(47), 24)); }, failsWith("missing"));
}

TEST_F(Texture, TakesTheColoursOfAnImageOfIndicesFromAPaletteFile)
{
    const Bytes indices{0, 1, 2};
    m_context.addFile(
        "indexed.png",
        encodeIndexedPng({3, 1}, indices, std::vector<PaletteEntry>{{255, 0, 0, 0}, {0, 255, 0, 0}, {1, 1, 1, 0}}));
    m_context.addFile("cold.pal", writeRiffPalette(std::vector<PaletteEntry>{{0, 0, 255, 7}, {255, 255, 255, 0}}));
    FSceneTexture& own = *load<FSceneTexture>("indexed.png");
    EXPECT_THAT(own.pixels().pixels,
                testing::ElementsAre(FColor::rgba(255, 0, 0), FColor::rgba(0, 255, 0), FColor::rgba(1, 1, 1)));

    FSceneTexture& cold = *m_cache.createUnshared<FSceneTexture>("none");
    cold.loadWithPalette("indexed.png", "cold.pal");
    EXPECT_TRUE(cold.isReady());
    EXPECT_EQ(cold.role(), TextureRole::k_base);
    EXPECT_THAT(cold.pixels().pixels, testing::ElementsAre(FColor::rgba(0, 0, 255), k_white, FColor::rgba(0, 0, 0)))
        << "an index past the palette's end is black";
    cold.loadWithPalette("indexed.png", "missing.pal");
    EXPECT_TRUE(cold.isFailed());
    m_cache.release(cold);

    Bytes unmarked = writeRiffPalette(std::vector<PaletteEntry>(2));
    unmarked[12] = 'D';
    EXPECT_THAT([&] { readRiffPalette(unmarked); }, failsWith("not a pal file"));
    EXPECT_EQ(readRiffPalette(writeRiffPalette(std::vector<PaletteEntry>(300))).size(), 256u);
}

// Written byte by byte from the file's layout: the count of entries is the chunk's size, whatever the header's
// count says, and each of the three markers must be there.
TEST_F(Texture, CountsAPalettesEntriesByItsChunkSize)
{
    const Bytes palette{'R', 'I', 'F', 'F', 0x99, 0x99, 0, 0, 'P', 'A', 'L', ' ', 'd', 'a', 't', 'a', 12, 0,
                        0,   0,   0,   3,   200,  0,    0, 0, 255, 7,   255, 255, 255, 0,   9,   9,   9,  0};
    EXPECT_THAT(readRiffPalette(palette),
                testing::ElementsAre(PaletteEntry{0, 0, 255, 7}, PaletteEntry{255, 255, 255, 0}));

    m_context.addFile("pair.png",
                      encodeIndexedPng({2, 1}, Bytes{1, 0}, std::vector<PaletteEntry>{{9, 9, 9, 0}, {8, 8, 8, 0}}));
    m_context.addFile("pair.pal", palette);
    FSceneTexture& texture = *m_cache.createUnshared<FSceneTexture>("none");
    texture.loadWithPalette("pair.png", "pair.pal");
    EXPECT_THAT(texture.pixels().pixels, testing::ElementsAre(k_white, FColor::rgba(0, 0, 255)));
    m_cache.release(texture);

    for (const std::size_t marker : {0u, 8u, 12u}) {
        Bytes unmarked = palette;
        unmarked[marker + 1] ^= 0x20;
        EXPECT_THAT([&] { readRiffPalette(unmarked); }, failsWith("not a pal file")) << marker;
    }
}

TEST_F(Texture, ADamagedFileRaisesThatItIsCorruptedAndFailsIt)
{
    const Bytes png = encodePng(twoRows(), PngChannels::k_colorAndAlpha);
    const Bytes dds = writeDxt1Dds(Bitmap({8, 8}, k_white));
    std::vector<std::pair<std::string, ByteView>> damaged;
    for (const std::size_t size : {std::size_t{0}, std::size_t{8}, std::size_t{40}, png.size() - 13})
        damaged.emplace_back("short" + std::to_string(size) + ".png", ByteView(png).first(size));
    for (const std::size_t size : {std::size_t{3}, std::size_t{100}, dds.size() - 1})
        damaged.emplace_back("short" + std::to_string(size) + ".dds", ByteView(dds).first(size));
    for (const auto& [name, bytes] : damaged) {
        m_context.addFile(name, bytes);
        FSceneTexture& texture = *m_cache.createUnshared<FSceneTexture>("none");
        EXPECT_THAT([&] { texture.load(name); }, failsWith("corrupted")) << name;
        EXPECT_TRUE(texture.isFailed()) << name;
        EXPECT_TRUE(texture.pixels().pixels.empty()) << name;
        m_cache.release(texture);
    }
}

TEST_F(Texture, IsMadeOnTheDeviceOnceAndThenDropsItsPixels)
{
    addPng("a.png", twoRows());
    FSceneTexture& texture = *load<FSceneTexture>("a.png");
    FRenderContext3D blind;
    texture.createTexture(blind);
    EXPECT_FALSE(texture.isCreated());
    EXPECT_FALSE(texture.pixels().pixels.empty());

    texture.createTexture(m_renderContext);
    ASSERT_TRUE(texture.isCreated());
    const platform::Texture* made = texture.deviceTexture();
    EXPECT_TRUE(texture.pixels().pixels.empty());
    texture.createTexture(m_renderContext);
    EXPECT_EQ(texture.deviceTexture(), made);

    FSceneTexture& missing = *load<FSceneTexture>("missing.png");
    missing.createTexture(m_renderContext);
    EXPECT_FALSE(missing.isCreated());
}

TEST_F(Texture, FillsTheShadingSlotOfItsRole)
{
    addPng("a.png", twoRows());
    FSceneTexture& texture = *load<FSceneTexture>("a.png");
    texture.createTexture(m_renderContext);
    const struct {
        TextureRole role;
        std::optional<EffectParameter> slot;
        std::optional<EffectParameter> present;
    } cases[] = {
        {TextureRole::k_base, EffectParameter::k_texBase, EffectParameter::k_hasBaseTex},
        {TextureRole::k_mask, EffectParameter::k_texMask, EffectParameter::k_hasMaskTex},
        {TextureRole::k_opacity, EffectParameter::k_texOpac, EffectParameter::k_hasOpacTex},
        {TextureRole::k_warp, EffectParameter::k_texWarp, EffectParameter::k_hasWarpTex},
        {TextureRole::k_secondBase, EffectParameter::k_texBase2, EffectParameter::k_hasBaseTex2},
        {TextureRole{3}, std::nullopt, std::nullopt},
    };
    for (const auto& [role, slot, present] : cases) {
        SCOPED_TRACE(static_cast<int>(role));
        FRenderContext3D context;
        context.m_effect.load(*m_device);
        texture.setRole(role);
        texture.apply(context, 2);
        EXPECT_EQ(context.m_samplers[2], texture.deviceTexture());
        for (const EffectParameter parameter :
             {EffectParameter::k_texBase, EffectParameter::k_texMask, EffectParameter::k_texOpac,
              EffectParameter::k_texWarp, EffectParameter::k_texBase2})
            EXPECT_EQ(context.m_effect.getTexture(parameter), parameter == slot ? texture.deviceTexture() : nullptr);
        if (present) {
            EXPECT_TRUE(context.m_effect.getBool(*present));
        }
    }

    // Without texturing, the base and opacity switches are off whatever the role.
    FMaterialDescriptor untextured;
    untextured.textured = false;
    m_renderContext.m_defaultMaterial = &untextured;
    texture.setRole(TextureRole::k_base);
    texture.apply(m_renderContext, 0);
    EXPECT_FALSE(m_renderContext.m_effect.getBool(EffectParameter::k_hasBaseTex));
    EXPECT_EQ(m_renderContext.m_effect.getTexture(EffectParameter::k_texBase), texture.deviceTexture());
}

TEST_F(Texture, MovesItsCoordinatesOnlyWhenAControllerPlaysATrackOfKeys)
{
    addPng("a.png", twoRows());
    FSceneTexture& texture = *load<FSceneTexture>("a.png");
    FUVTrack track;
    track.add(0, {0, 0, 1, 1, 0});
    track.add(10, {2, 4, 3, 5, 1});
    FPlayController controller;
    controller.setFrameCount(20);
    controller.frame = 2;
    controller.frameOffset = 3; // Shown at frame 5.
    m_renderContext.m_uvTrack = &track;

    texture.setRole(TextureRole::k_base);
    texture.apply(m_renderContext, 0);
    const FEffectPool& effect = m_renderContext.m_effect;
    EXPECT_FALSE(effect.getBool(EffectParameter::k_uvAnim));
    // Still written, as standing still: the switch is one for all slots, and another texture may turn it on.
    EXPECT_EQ(effect.getMatrix(EffectParameter::k_uvMatD1),
              (FMatrix4{{1, 0, 0.5f, 0.5f, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1}}));

    m_renderContext.m_uvController = &controller;
    texture.apply(m_renderContext, 0);
    EXPECT_TRUE(effect.getBool(EffectParameter::k_uvAnim));
    EXPECT_EQ(effect.getMatrix(EffectParameter::k_uvMatD1),
              (FMatrix4{{1, 0, 0.5f, 0.5f, 0.5f, 1, 0, 0, 1, 2, 1, 0, 2, 3, 0, 1}}));

    // The second base and the opacity move by matrices of their own, and a mask moves none, but says that
    // coordinates move.
    const FMatrix4 moved = effect.getMatrix(EffectParameter::k_uvMatD1);
    for (const auto& [role, own] : {std::pair{TextureRole::k_secondBase, std::optional(EffectParameter::k_uvMatD2)},
                                    {TextureRole::k_opacity, EffectParameter::k_uvMatOp},
                                    {TextureRole::k_mask, std::nullopt}}) {
        constexpr EffectParameter k_matrices[] = {EffectParameter::k_uvMatD1, EffectParameter::k_uvMatD2,
                                                  EffectParameter::k_uvMatOp};
        for (const EffectParameter matrix : k_matrices)
            m_renderContext.m_effect.setMatrix(matrix, FMatrix4());
        texture.setRole(role);
        texture.apply(m_renderContext, 0);
        EXPECT_TRUE(effect.getBool(EffectParameter::k_uvAnim));
        for (const EffectParameter matrix : k_matrices)
            EXPECT_EQ(effect.getMatrix(matrix), matrix == own ? moved : FMatrix4()) << static_cast<int>(role);
    }

    track.frames.pop_back();
    track.values.pop_back();
    texture.apply(m_renderContext, 0);
    EXPECT_FALSE(effect.getBool(EffectParameter::k_uvAnim));
}

} // namespace
