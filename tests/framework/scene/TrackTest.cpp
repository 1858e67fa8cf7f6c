#include "framework/scene/formats/CameraFile.h"
#include "framework/scene/formats/Encoding.h"
#include "support/Failures.h"

#include <gmock/gmock.h>

#include <numbers>

TEST(Track, BlendsBetweenTheKeysAroundAFrameAndShowsTheFirstOutsideThem)
{
    FFloatTrack track;
    track.add(0, 100);
    track.add(10, 200);
    track.add(20, 300);
    struct Case {
        float frame;
        float value;
    };
    for (const Case& c : {Case{5, 150}, Case{10, 200}, Case{15, 250}, Case{20, 300}, Case{25, 100}, Case{-1, 100}})
        EXPECT_FLOAT_EQ(track.sample(c.frame), c.value) << c.frame;
    EXPECT_EQ(track.seek(5)->fraction, 0.5f);

    // More keys than a 16-bit index reaches: the ones past it are found like the first.
    FFloatTrack many;
    for (int key = 0; key < 70000; ++key)
        many.add(static_cast<float>(key), static_cast<float>(key));
    EXPECT_FLOAT_EQ(many.sample(66000.5f), 66000.5f);
    EXPECT_FLOAT_EQ(many.sample(70000), 0);

    // A file may not hold so many, though: a camera whose eye has that many keys.
    const auto cameraOf = [](std::size_t keys) {
        LittleEndianWriter writer;
        writer.writeInt32(0);
        writer.writeInt32(static_cast<std::int64_t>(keys));
        for (std::size_t key = 0; key < keys * 4; ++key)
            writer.writeFloat(static_cast<float>(key < keys ? key : 0));
        writer.writeInt32(0);
        writer.writeInt32(0); // No target keys,
        writer.writeInt32(0);
        writer.writeInt32(1); // and one field of view.
        writer.writeFloat(0);
        writer.writeFloat(45);
        return writer.take();
    };
    EXPECT_EQ(CameraFile::read(cameraOf(k_mostKeys)).eye.frames.size(), k_mostKeys);
    EXPECT_THAT([&] { CameraFile::read(cameraOf(k_mostKeys + 1)); }, failsWith("more key frames"));

    FFloatTrack one;
    one.add(4, 7);
    EXPECT_EQ(one.sample(100), 7);
    EXPECT_EQ(FFloatTrack().sample(3, 9), 9);
}

TEST(Track, TurnsTextureAnglesTheShortWay)
{
    constexpr float k_turn = 2 * std::numbers::pi_v<float>;
    FUVTrack track;
    track.add(0, {1, 0, 0, 1, 3});
    track.add(10, {3, 0, 0, 1, 4});
    const FUVKey halfway = track.sample(5);
    EXPECT_FLOAT_EQ(halfway[0], 2);
    EXPECT_FLOAT_EQ(halfway[k_uvAngle], 3.5f - k_turn);
    EXPECT_FLOAT_EQ(track.sample(0)[k_uvAngle], 3);

    FUVTrack turned;
    turned.add(0, {0, 0, 0, 0, -40});
    EXPECT_NEAR(turned.sample(0)[k_uvAngle], -40 + 6 * k_turn, 1e-5);

    // So large that taking a turn off at a time would never change it: it still comes back within a half turn.
    FUVTrack spun;
    spun.add(0, {0, 0, 0, 0, 1e30f});
    EXPECT_LE(std::abs(spun.sample(0)[k_uvAngle]), k_turn / 2);
}

TEST(Track, ReadsByteKeysAsFractionsWithTheirComplement)
{
    LittleEndianWriter bytes;
    bytes.writeInt32(1); // one colour: reserved, slot, red, green, blue
    bytes.writeInt32(7);
    bytes.writeInt32(2);
    bytes.writeBytes(std::array<std::uint8_t, 3>{10, 20, 30});
    bytes.writeInt32(3); // the keys
    for (const float frame : {0, 4, 8})
        bytes.writeFloat(frame);
    bytes.writeBytes(std::array<std::uint8_t, 3>{0, 255, 255});
    const Bytes file = bytes.take();

    const auto track = decode<FByteTrack>(file);
    EXPECT_THAT(track.colorKeys, testing::ElementsAre(FByteTrack::ColorKey{7, 2, {10, 20, 30}}));
    EXPECT_EQ(encode(track), file);

    struct Case {
        float frame;
        float value;
    };
    for (const Case& c : {Case{1, 0.25f}, Case{6, 1}, Case{9, 0}}) {
        const auto weight = track.sample(c.frame);
        ASSERT_TRUE(weight);
        EXPECT_FLOAT_EQ(weight->value, c.value) << c.frame;
        EXPECT_FLOAT_EQ(weight->complement, 1 - c.value) << c.frame;
    }
    EXPECT_EQ(FByteTrack().sample(1), std::nullopt);

    EXPECT_THAT([&] { decode<FByteTrack>(ByteView(file).first(file.size() - 1)); }, failsWith("val != eof"));
}
