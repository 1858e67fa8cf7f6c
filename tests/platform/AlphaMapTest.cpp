#include "platform/gl/AlphaMap.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

constexpr int k_width = 20;
constexpr int k_height = 11;
/// Rows are padded, and the padding is opaque, so that reading it would show.
constexpr int k_pitch = (k_width + 3) * 4;

struct Pixels {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(k_pitch * k_height, 255);

    void setAlpha(int x, int y, std::uint8_t alpha) { bytes[y * k_pitch + x * 4 + 3] = alpha; }
    /// Of the pixels from (x0, y0) up to (x1, y1).
    void fillAlpha(int x0, int y0, int x1, int y1, std::uint8_t alpha)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                setAlpha(x, y, alpha);
    }
    TextureImage image() const { return {.size = {k_width, k_height}, .levels = {bytes}, .pitch = k_pitch}; }
};

/// The cover of the pixel at (x, y) alone.
AlphaMap::Cover coverAt(const AlphaMap& map, int x, int y)
{
    const FPointF place{(static_cast<float>(x) + 0.5f) / k_width, (static_cast<float>(y) + 0.5f) / k_height};
    return map.between(place, place);
}

} // namespace

TEST(AlphaMap, TellsEachCellByTheLeastAndGreatestAlphaOfItsPixels)
{
    // Cells of 8 pixels a side: three across, the last four pixels wide, and two down, the last three high.
    Pixels picture;
    picture.setAlpha(9, 2, 254);
    picture.fillAlpha(16, 0, k_width, 8, 0);
    picture.setAlpha(7, 10, 0);
    picture.fillAlpha(8, 8, 16, k_height, 0);
    picture.setAlpha(15, 10, 1);
    picture.fillAlpha(16, 8, k_width, k_height, 128);
    const AlphaMap map(picture.image());

    const struct {
        int x, y;
        AlphaMap::Cover cover;
    } cases[] = {
        {4, 4, AlphaMap::k_opaque}, {12, 4, AlphaMap::k_mixed}, {18, 4, AlphaMap::k_clear},
        {4, 9, AlphaMap::k_mixed},  {12, 9, AlphaMap::k_mixed}, {18, 9, AlphaMap::k_mixed},
    };
    for (const auto& [x, y, cover] : cases)
        EXPECT_EQ(coverAt(map, x, y), cover) << x << ", " << y;
    EXPECT_EQ(map.between({0, 0}, {1, 1}), AlphaMap::k_mixed);
}

TEST(AlphaMap, AWholeCellOfOneAlphaIsClearOrOpaqueOnly)
{
    for (const auto& [alpha, cover] : {std::pair{0, AlphaMap::k_clear}, std::pair{255, AlphaMap::k_opaque}}) {
        Pixels picture;
        picture.fillAlpha(0, 0, k_width, k_height, static_cast<std::uint8_t>(alpha));
        EXPECT_EQ(AlphaMap(picture.image()).between({0, 0}, {1, 1}), cover) << alpha;
    }
}
