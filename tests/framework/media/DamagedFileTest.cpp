#include "framework/media/FAssetProxy.h"
#include "framework/media/MediaTest.h"
#include "framework/media/OggPages.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/text/FontWriter.h"
#include "framework/media/video/GWVideoWriter.h"
#include "framework/media/video/TheoraWriter.h"

#include <random>

namespace {

/// Cuts and scrambles good files. Each must then load, or fail under its name; the sanitizers watch for the rest.
class DamagedFileTest : public MediaTest {
protected:
    template <class Asset>
    void damage(const std::string& name, const Bytes& good, unsigned flags = 0)
    {
        const auto load = [&](const Bytes& file) { use(makeAsset<Asset>(name, file, flags)); };
        load(good);
        EXPECT_THAT([&] { load(toBytes(ByteView(good).first(good.size() / 2))); }, failsWith(name));

        std::minstd_rand random(1);
        for (int round = 0; round < 1000; ++round) {
            Bytes file = good;
            for (int changes = 1 + round % 3; changes > 0; --changes)
                file[random() % file.size()] = static_cast<std::uint8_t>(random() % 4 ? random() : 0xFF);
            if (round % 8 == 0)
                file.resize(random() % file.size());
            try {
                load(name.ends_with(".theora") ? withChecksums(file) : file);
            } catch (const FDebug::LoomcraftException& failure) {
                ASSERT_THAT(failure.what(), testing::HasSubstr(name));
            }
        }
    }

    static void use(const FHandle<FPixmap>& pixmap)
    {
        pixmap->getSize();
        pixmap->getPixel(1, 1);
    }
    /// Once with the atlas decoded as the font loads, and once after, as a screen's first frame decodes it.
    static void use(const FHandle<FFont>& font)
    {
        font->layoutLines(L"A A AA", {12});
        font->unload();
        std::vector<FHandle<FPixmap>> atlases;
        {
            const FFont::AtlasGathering gathering(atlases);
            font->layoutLines(L"A A AA", {12});
        }
        for (const FHandle<FPixmap>& atlas : atlases)
            atlas->rootPixmap();
    }
    static void use(const FHandle<FVideoAsset>& video)
    {
        FAssetProxy proxy(video);
        for (const int frame : {0, 3, 1, 2})
            proxy.start(frame);
    }

    const Bitmap m_image = makeBusyPicture({19, 17});
};

TEST_F(DamagedFileTest, Pictures)
{
    const TrimRecord trim{{1, 1}, {30, 30}};
    damage<FPixmap>("hurt.png", writePng(m_image, trim));
    damage<FPixmap>("hurt.jpg", cjpeg(m_image, "-optimize"));
    damage<FPixmap>("hurt.j32", writeJpeg32(cjpeg(m_image), m_image, trim));
}

TEST_F(DamagedFileTest, Fonts)
{
    const FGlyph glyph{{0, 0, 2, 2}, {0, 0, 2, 2}, 5};
    damage<FFont>("hurt.font", writeFont(Bitmap({2, 2}), {.glyphs = {{L'A', glyph}}, .kerning = {{0x410041, -1}}}));
}

TEST_F(DamagedFileTest, Videos)
{
    GWVideoWriter writer(10);
    writer.addFrame(Bitmap({2, 2}, k_white));
    writer.addDeltaFrame(Bitmap({2, 2}, k_black), Bitmap({2, 2}, k_white));
    writer.startKeyFrame();
    writer.addFirstFrameAgain();
    writer.addFrame(Bitmap({2, 2}));
    damage<FVideoAsset>("hurt.gwvideo", writer.finish());
    damage<FVideoAsset>("hurt.gwvideo", writer.finish(), FAsset::k_streamed);
    damage<FVideoAsset>("hurt.theora", writeTheora({m_image.size}, 4, [&](int) { return m_image; }));
    damage<FVideoAsset>("hurt.theora",
                        writeTheora({.size = m_image.size, .offset = {3, 5}}, 2, [&](int) { return m_image; }));
}

} // namespace
