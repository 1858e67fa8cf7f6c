#include "MaterialRig.h"
#include "framework/media/image/Dxt1.h"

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
        const FTexture* texture = load<FTexture>(name);
        EXPECT_EQ(texture->isReady(), loads);
        EXPECT_EQ(texture->isFailed(), !loads);
        EXPECT_EQ(texture->pixels().pixels.empty(), !loads);
    }
    EXPECT_TRUE(load<FTexture>("missing.png")->isFailed());
}

TEST_F(Texture, IsOpaqueAndTopRowFirst)
{
    addPng("rows.png", twoRows());
    EXPECT_THAT(load<FTexture>("rows.png")->pixels().pixels,
                testing::ElementsAre(FColor::rgba(255, 0, 0), FColor::rgba(0, 0, 255)));

    // A gray picture on a surface is gray, not a white mask.
    m_context.addFile("gray.png", encodePng(Bitmap({1, 1}, k_white.withAlpha(90)), PngChannels::k_alphaAsGray));
    EXPECT_THAT(load<FTexture>("gray.png")->pixels().pixels, testing::ElementsAre(FColor::rgba(90, 90, 90)));

    m_context.addFile("blocks.dds", writeDxt1Dds(Bitmap({5, 3}, FColor::rgba(255, 0, 0))));
    const FTexture* blocks = load<FTexture>("blocks.dds");
    EXPECT_EQ(blocks->size(), (FSize{5, 3}));
    EXPECT_EQ(blocks->pixels(), Bitmap({5, 3}, FColor::rgba(255, 0, 0)));
}

TEST_F(Texture, ADamagedFileFailsIt)
{
    const Bytes png = encodePng(twoRows(), PngChannels::k_colorAndAlpha);
    const Bytes dds = writeDxt1Dds(Bitmap({8, 8}, k_white));
    for (const std::size_t size : {std::size_t{0}, std::size_t{8}, std::size_t{40}, png.size() - 13}) {
        const std::string name = "short" + std::to_string(size) + ".png";
        m_context.addFile(name, ByteView(png).first(size));
        EXPECT_TRUE(load<FTexture>(name)->isFailed()) << name;
    }
    for (const std::size_t size : {std::size_t{3}, std::size_t{100}, dds.size() - 1}) {
        const std::string name = "short" + std::to_string(size) + ".dds";
        m_context.addFile(name, ByteView(dds).first(size));
        EXPECT_TRUE(load<FTexture>(name)->isFailed()) << name;
    }
}

TEST_F(Texture, IsMadeOnTheDeviceOnceAndThenDropsItsPixels)
{
    addPng("a.png", twoRows());
    FTexture& texture = *load<FTexture>("a.png");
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

    FTexture& missing = *load<FTexture>("missing.png");
    missing.createTexture(m_renderContext);
    EXPECT_FALSE(missing.isCreated());
}

} // namespace
