#include "framework/files/ByteWriter.h"
#include "framework/scene/FPlayController.h"
#include "framework/scene/FVertexColorAnimation.h"
#include "framework/scene/SceneFiles.h"

#include <gmock/gmock.h>

#include <bit>
#include <limits>

namespace {

using File = VertexColorAnimationFile;
using testing::ElementsAre;
using testing::IsEmpty;

FPlayController atFrame(float frame)
{
    FPlayController controller;
    controller.frame = frame;
    return controller;
}

/// A channel that weighs in from 0 at frame 0 to 1 at frame 10.
FByteTrack rising(std::vector<FByteTrack::ColorKey> colorKeys)
{
    FByteTrack channel{.colorKeys = std::move(colorKeys)};
    channel.weights.add(0, 0);
    channel.weights.add(10, 255);
    return channel;
}

FByteTrack full(std::vector<FByteTrack::ColorKey> colorKeys)
{
    FByteTrack channel{.colorKeys = std::move(colorKeys)};
    channel.weights.add(0, 255);
    return channel;
}

class VertexColors : public SceneFiles {
protected:
    FVertexColorAnimation& loadColors(const File& file, const std::string& name = "glow.vca")
    {
        return load<FVertexColorAnimation>(name, file);
    }

    std::vector<std::uint32_t> m_base{0x000000, 0xFFFFFF, 0xFF8040};
};

TEST_F(VertexColors, FadesChannelsOverTheBaseColours)
{
    // Slots 2 and 3 start from colours that the skin lacks, the first past its last and the last that a file can
    // name; the channel's second and last keys name slots that do not exist.
    File file{.slotSources = {0, 1, 3, 0xFFFFFFFF},
              .channels = {rising({{.slot = 0, .color = {255, 255, 255}},
                                   {.slot = 4, .color = {1, 2, 3}},
                                   {.slot = 1, .color = {0, 0, 0}},
                                   {.slot = 0xFFFFFFFF, .color = {1, 2, 3}}})}};
    FVertexColorAnimation& animation = loadColors(file);

    const struct {
        float frame;
        std::array<std::uint32_t, 4> colors;
    } cases[] = {
        {0, {0x000000, 0xFFFFFF, 0, 0}},
        {5, {0x7F7F7F, 0x7F7F7F, 0, 0}},      // Halfway, short of the far colour.
        {9.996f, {0xFFFFFF, 0x000000, 0, 0}}, // Nearly full is full.
        {10, {0xFFFFFF, 0x000000, 0, 0}},
    };
    for (const auto& [frame, colors] : cases) {
        EXPECT_TRUE(animation.evaluateChannels(m_base, atFrame(frame), false));
        EXPECT_THAT(animation.slotColors(), testing::ElementsAreArray(colors)) << "frame " << frame;
    }
}

TEST_F(VertexColors, LetsTheLaterOfTwoFullChannelsWin)
{
    File file{.slotSources = {0},
              .channels = {full({{.slot = 0, .color = {255, 0, 0}}}), full({{.slot = 0, .color = {0, 0, 255}}})}};
    FVertexColorAnimation& animation = loadColors(file);
    animation.evaluateChannels(m_base, atFrame(0), false);
    EXPECT_THAT(animation.slotColors(), ElementsAre(0x0000FFu));
}

TEST_F(VertexColors, ColoursAgainOnlyWhenAWeightOrTheBrightnessHasChanged)
{
    File file{.slotSources = {2}, .channels = {rising({{.slot = 0, .color = {0, 0, 0}}})}};
    FVertexColorAnimation& animation = loadColors(file);
    animation.evaluateChannels(m_base, atFrame(0), false);
    EXPECT_THAT(animation.slotColors(), ElementsAre(0xFF8040u));
    FVertexColorAnimation& fading = loadColors(file, "fading.vca");
    fading.evaluateChannels(m_base, atFrame(10), false);
    EXPECT_THAT(fading.slotColors(), ElementsAre(0u));
    fading.evaluateChannels(m_base, atFrame(0), false);
    EXPECT_THAT(fading.slotColors(), ElementsAre(0xFF8040u)) << "a weight that falls has moved too";

    m_base[2] = 0x123456;
    EXPECT_TRUE(animation.evaluateChannels(m_base, atFrame(0), false));
    EXPECT_THAT(animation.slotColors(), ElementsAre(0xFF8040u)) << "nothing has moved";

    animation.setBrightness(0.5f);
    EXPECT_THAT(animation.slotColors(), ElementsAre(0x7F4020u));
    animation.evaluateChannels(m_base, atFrame(0), false);
    EXPECT_THAT(animation.slotColors(), ElementsAre(0x123456u)) << "the dimmed colours are made afresh";

    m_base[2] = 0x654321;
    animation.evaluateChannels(m_base, atFrame(0), true);
    EXPECT_THAT(animation.slotColors(), ElementsAre(0x654321u));
    animation.setBrightness(4);
    EXPECT_THAT(animation.slotColors(), ElementsAre(0xFFFF84u)) << "each channel stops at full";
    animation.setBrightness(0);
    EXPECT_THAT(animation.slotColors(), ElementsAre(0u));

    EXPECT_FALSE(loadColors({}, "plain.vca").evaluateChannels(m_base, atFrame(0), true)) << "no slots";

    // Without channels no weight ever moves, yet the slots take their base colours the first time, not black.
    FVertexColorAnimation& still = loadColors({.slotSources = {1}}, "still.vca");
    EXPECT_TRUE(still.evaluateChannels(m_base, atFrame(0), false));
    EXPECT_THAT(still.slotColors(), ElementsAre(0xFFFFFFu));
}

TEST_F(VertexColors, BlendsKeyedColoursBetweenKeys)
{
    File file{.meshes = {{.keyedVertices = {{1}, {0}}}},
              .keyedVertexCount = 2,
              .keyFrames = {0, 10},
              .keyedColors = {{File::Rgb{0, 0, 0}, File::Rgb{255, 100, 10}}, {File::Rgb{9, 9, 9}, File::Rgb{9, 9, 9}}}};
    FVertexColorAnimation& animation = loadColors(file);
    EXPECT_TRUE(animation.hasKeyedVertices());
    animation.evaluateKeyedColors(atFrame(10));
    EXPECT_THAT(animation.keyedColors(), ElementsAre(0xFF640Au, 0x090909u));
    std::vector<std::uint32_t> painted(2);
    animation.paintKeyed(0, painted, FVertexColorAnimation::Paint::k_replace);
    EXPECT_THAT(painted, ElementsAre(0x090909u, 0xFF640Au)) << "each keyed vertex in its own colour";
    animation.evaluateKeyedColors(atFrame(5));
    EXPECT_THAT(animation.keyedColors(), ElementsAre(0x7F3205u, 0x090909u));
    animation.evaluateKeyedColors(atFrame(2.5f));
    EXPECT_THAT(animation.keyedColors(), ElementsAre(0x3F1902u, 0x090909u)) << "a quarter of the way from the first";
    animation.evaluateKeyedColors(atFrame(25));
    EXPECT_THAT(animation.keyedColors(), ElementsAre(0u, 0x090909u)) << "past the last key is the first";
    animation.evaluateKeyedColors(atFrame(10));
    animation.setBrightness(0.5f);
    EXPECT_THAT(animation.keyedColors(), ElementsAre(0x7F3205u, 0x040404u)) << "dimmed as the slots are";
}

// The key table is searched by its frames, so each must be a number, as a track's are, whatever the colours are: no
// colour lies a part of the way that is no number from one key to the next.
TEST_F(VertexColors, RefusesAKeyTableWithAFrameThatIsNotFinite)
{
    const File file{.meshes = {{.keyedVertices = {{0}}}},
                    .keyedVertexCount = 1,
                    .keyFrames = {1.25f, 7.25f, 10},
                    .keyedColors = {{File::Rgb{0, 0, 0}, File::Rgb{200, 100, 50}, File::Rgb{0, 0, 0}}}};
    const Bytes bytes = file.write();
    constexpr float k_infinity = std::numeric_limits<float>::infinity();
    for (const auto& [frame, odd] : {std::pair{1.25f, -k_infinity}, {7.25f, std::numeric_limits<float>::quiet_NaN()}}) {
        SCOPED_TRACE(odd);
        const auto at = std::ranges::search(bytes, std::bit_cast<std::array<std::uint8_t, 4>>(frame));
        ASSERT_FALSE(at.empty());
        Bytes copy = bytes;
        std::ranges::copy(std::bit_cast<std::array<std::uint8_t, 4>>(odd), copy.begin() + (at.begin() - bytes.begin()));
        addFile("odd.vca", copy);
        FVertexColorAnimation& animation = *m_cache.createUnshared<FVertexColorAnimation>("odd.vca");
        EXPECT_FALSE(animation.hasKeyedVertices());
        animation.evaluateKeyedColors(atFrame(5));
        EXPECT_THAT(animation.keyedColors(), IsEmpty());
    }
}

TEST_F(VertexColors, KeyedVerticesWithoutKeysDoNothing)
{
    // A count that no file could hold colours for, and nothing after it to bound it by.
    File file{.keyedVertexCount = 4'000'000'000u};
    FVertexColorAnimation& animation = loadColors(file);
    EXPECT_TRUE(animation.evaluateKeyedColors(atFrame(3)));
    EXPECT_THAT(animation.keyedColors(), IsEmpty());
}

TEST_F(VertexColors, PaintsTheVerticesOfEachSlotAndKeyedVertex)
{
    File::Mesh mesh{.hasSlots = true,
                    .runs = {{.skipped = 0, .slots = {{0, 1}}}, {.skipped = 1, .slots = {{2, 99, 0xFFFFFFFF}}}},
                    .keyedVertices = {{1}}};
    File file{.slotSources = {0, 1, 2},
              .meshes = {mesh, {}},
              .keyedVertexCount = 1,
              .keyFrames = {0},
              .keyedColors = {{File::Rgb{0, 0, 100}}}};
    FVertexColorAnimation& animation = loadColors(file);
    std::vector<std::uint32_t> colors{1, 1, 1};
    animation.paintSlots(0, colors, FVertexColorAnimation::Paint::k_replace);
    EXPECT_THAT(colors, ElementsAre(1u, 1u, 1u)) << "not coloured yet";

    animation.evaluateChannels(m_base, atFrame(0), false);
    animation.evaluateKeyedColors(atFrame(0));
    animation.paintSlots(0, colors, FVertexColorAnimation::Paint::k_replace);
    EXPECT_THAT(colors, ElementsAre(0x000000u, 0x000000u, 0xFF8040u))
        << "slot 1 paints nothing; vertices past the mesh's are skipped";
    animation.paintKeyed(0, colors, FVertexColorAnimation::Paint::k_add);
    EXPECT_THAT(colors, ElementsAre(0x000000u, 0x000064u, 0xFF8040u));
    animation.paintKeyed(0, colors, FVertexColorAnimation::Paint::k_add);
    animation.paintKeyed(0, colors, FVertexColorAnimation::Paint::k_add);
    EXPECT_THAT(colors, ElementsAre(0x000000u, 0x0000FFu, 0xFF8040u)) << "a sum is held at 255";

    for (const std::size_t other : {1, 2}) {
        animation.paintSlots(other, colors, FVertexColorAnimation::Paint::k_replace);
        animation.paintKeyed(other, colors, FVertexColorAnimation::Paint::k_replace);
    }
    EXPECT_THAT(colors, ElementsAre(0x000000u, 0x0000FFu, 0xFF8040u));
    EXPECT_EQ(FVertexColorAnimation::addColors(0xFFC864, 0x016464), 0xFFFFC8u);
}

// Written byte by byte: the slots' sources; a channel with its colour records (red first) and its weight keys; the
// meshes' words, then the slot map of the mesh that has one: runs of a byte that skips slots, a byte that counts them,
// and each slot's vertices, ended by two zero bytes; then the keyed vertices' key table, their colours key by key, and
// for each mesh the vertices that each keyed vertex paints.
TEST_F(VertexColors, ReadsAFileLaidOutSectionBySection)
{
    LittleEndianWriter writer;
    const auto words = [&](std::initializer_list<std::int64_t> values) {
        for (const std::int64_t value : values)
            writer.writeInt32(value);
    };
    words({3, 0, 1, 2});
    words({1, 1, 0, 2});
    writer.writeBytes(std::array<std::uint8_t, 3>{1, 2, 3});
    words({1});
    writer.writeFloat(0);
    writer.writeByte(255);
    words({2, 1, 0});
    writer.writeBytes(std::array<std::uint8_t, 2>{0, 1}); // slot 0
    words({1, 0});
    writer.writeBytes(std::array<std::uint8_t, 2>{1, 1}); // skips slot 1, so slot 2
    words({2, 1, 2});
    writer.writeBytes(std::array<std::uint8_t, 2>{0, 0});
    words({1, 2});
    writer.writeFloat(0);
    writer.writeFloat(10);
    writer.writeBytes(std::array<std::uint8_t, 6>{10, 20, 30, 30, 40, 50});
    words({1, 3, 1, 3});
    addFile("byhand.vca", writer.take());
    FVertexColorAnimation& animation = load<FVertexColorAnimation>("byhand.vca");

    EXPECT_TRUE(animation.evaluateChannels(m_base, atFrame(0), false));
    EXPECT_THAT(animation.slotColors(), ElementsAre(0x000000u, 0xFFFFFFu, 0x010203u));
    animation.evaluateKeyedColors(atFrame(5));
    EXPECT_THAT(animation.keyedColors(), ElementsAre(0x141E28u));

    std::vector<std::uint32_t> first(4, 7), second(4, 7);
    for (const std::size_t mesh : {0, 1}) {
        std::vector<std::uint32_t>& colors = mesh == 0 ? first : second;
        animation.paintSlots(mesh, colors, FVertexColorAnimation::Paint::k_replace);
        animation.paintKeyed(mesh, colors, FVertexColorAnimation::Paint::k_replace);
    }
    EXPECT_THAT(first, ElementsAre(0x000000u, 0x010203u, 0x010203u, 0x141E28u));
    EXPECT_THAT(second, ElementsAre(7u, 7u, 7u, 0x141E28u));
}

TEST_F(VertexColors, ReadsWhatItWritesAndRefusesItCutShort)
{
    File::Mesh mesh{.hasSlots = true,
                    .runs = {{.skipped = 2, .slots = {{0, 1}, {}}}, {.skipped = 0, .slots = {{2}}}},
                    .keyedVertices = {{1, 2}}};
    File file{.slotSources = {0, 1, 2, 3, 4},
              .channels = {rising({{.reserved = 7, .slot = 1, .color = {1, 2, 3}}})},
              .meshes = {mesh, {.keyedVertices = {{}}}},
              .keyedVertexCount = 1,
              .keyFrames = {0, 4},
              .keyedColors = {{File::Rgb{1, 2, 3}, File::Rgb{4, 5, 6}}}};
    const Bytes bytes = file.write();
    EXPECT_EQ(File::read(bytes), file);

    for (const Bytes& copy : damagedCopies(bytes)) {
        addFile("short.vca", copy);
        FVertexColorAnimation& animation = *m_cache.createUnshared<FVertexColorAnimation>("short.vca");
        EXPECT_FALSE(animation.evaluateChannels(m_base, atFrame(0), true)) << copy.size() << " bytes";
        EXPECT_FALSE(animation.hasKeyedVertices());
    }
}

} // namespace
