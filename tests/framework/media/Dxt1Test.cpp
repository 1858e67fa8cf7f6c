#include "framework/media/image/Dxt1.h"

#include "framework/files/ByteWriter.h"
#include "support/Failures.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;

TEST(Dxt1, BlocksHaveInsetEndsAndTheNearestCodes)
{
    Bitmap ramp({4, 4});
    for (int i = 0; i < 16; ++i)
        ramp.pixels[i] = FColor::rgba(i % 4 * 85, i % 4 * 85, i % 4 * 85);
    // The ends are 240 and 15; from dark to light the codes are 1, 3, 2, 0.
    EXPECT_EQ(compressDxt1(ramp), (Bytes{0x9E, 0xF7, 0x61, 0x08, 0x2D, 0x2D, 0x2D, 0x2D}));
    EXPECT_THAT(compressDxt1Levels(Bitmap({16, 4})),
                ElementsAre(SizeIs(32), SizeIs(16), SizeIs(8), SizeIs(8), SizeIs(8)));
}

TEST(Dxt1, APictureComesBackInItsBlocksColours)
{
    // Four flat blocks, the last ones cut short by the picture's edges, in colours that 5, 6 and 5 bits keep.
    const std::array colors{FColor::rgba(255, 0, 0), FColor::rgba(0, 255, 0), FColor::rgba(0, 0, 255), k_white};
    Bitmap image({6, 5});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            image.at(x, y) = colors[(y >= 4) * 2 + (x >= 4)];
    EXPECT_EQ(decompressDxt1(compressDxt1(image), image.size), image);
    EXPECT_EQ(readDxt1Dds(writeDxt1Dds(image)), image);
}

TEST(Dxt1, FirstEndNotAboveTheSecondGivesHalfwayAndBlack)
{
    LittleEndianWriter block;
    block.writeInt16(0x0000);
    block.writeInt16(0xFFFF);
    block.writeInt32(0b11'10'01'00);
    const Bitmap image = decompressDxt1(block.take(), {4, 1});
    EXPECT_THAT(image.pixels, ElementsAre(k_black, k_white, FColor::rgba(127, 127, 127), k_black));
}

TEST(Dxt1, DamagedFilesFail)
{
    const Bytes file = writeDxt1Dds(Bitmap({8, 8}, k_white));
    const auto withWord = [&](std::size_t offset, std::uint32_t word) {
        Bytes changed = file;
        for (int i = 0; i < 4; ++i)
            changed[offset + i] = static_cast<std::uint8_t>(word >> 8 * i);
        return changed;
    };
    EXPECT_THAT([&] { readDxt1Dds(Bytes(file.begin(), file.end() - 1)); }, failsWith("DXT1 blocks are missing"));
    EXPECT_THAT([&] { readDxt1Dds(Bytes(file.begin(), file.begin() + 40)); }, failsWith("No more bytes"));
    EXPECT_THAT([&] { readDxt1Dds(withWord(84, 0x35545844)); }, failsWith("does not hold DXT1"));
    EXPECT_THAT([&] { readDxt1Dds(withWord(0, 0)); }, failsWith("not a DDS file"));
    EXPECT_THAT([&] { readDxt1Dds(withWord(16, 0xFFFFFFFF)); }, failsWith("size"));
    EXPECT_THAT([&] { readDxt1Dds(withWord(12, 0)); }, failsWith("size"));
}

} // namespace
