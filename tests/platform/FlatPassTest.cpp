#include "platform/gl/FlatPass.h"

#include <gmock/gmock.h>

#include <optional>

using namespace platform;

namespace {

/// A small triangle with its corner at (x, y), its colour telling it from the others.
std::array<FlatVertex, 3> scrap(float x, float y, std::uint32_t color)
{
    return {FlatVertex{{x, y}, {}, color}, FlatVertex{{x + 8, y}, {}, color}, FlatVertex{{x, y + 8}, {}, color}};
}

struct Built {
    std::vector<unsigned> textures;    ///< Of the batches, in order.
    std::vector<std::uint32_t> colors; ///< Of the scraps, in the order drawn.
};

Built build(FlatPass& pass)
{
    pass.build(k_screenSize);
    Built built;
    for (const auto& batch : pass.batches())
        built.textures.push_back(batch.state.texture);
    for (std::size_t vertex = 0; vertex < pass.vertices().size(); vertex += 3)
        built.colors.push_back(pass.vertices()[vertex].color);
    return built;
}

} // namespace

using testing::ElementsAre;

TEST(FlatPass, JoinsTheDrawsOfAStateAcrossWhatTheyShareNoPixelWith)
{
    const struct {
        const char* what;
        float lastX; ///< Of the third scrap; the first two lie at 0 and 100.
        std::vector<unsigned> textures;
        std::vector<std::uint32_t> colors;
    } cases[] = {
        {"apart", 200, {1, 2}, {1, 3, 2}},
        {"over the second", 104, {1, 2, 1}, {1, 2, 3}},
        // Boxed with a pixel to spare, a scrap that ends a pixel short of another counts as touching it.
        {"just short of the second", 109, {1, 2, 1}, {1, 2, 3}},
        {"just clear of the second", 110, {1, 2}, {1, 3, 2}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        FlatPass pass;
        pass.add(scrap(0, 0, 1), {.texture = 1}, nullptr);
        pass.add(scrap(100, 0, 2), {.texture = 2}, nullptr);
        pass.add(scrap(test.lastX, 0, 3), {.texture = 1}, nullptr);
        const Built built = build(pass);
        EXPECT_EQ(built.textures, test.textures);
        EXPECT_EQ(built.colors, test.colors);
    }
}

TEST(FlatPass, AScrapJoinsNoDrawThatSomethingBetweenOverlaps)
{
    // The fourth could join the first past the third, but the second, which it overlaps, lies between.
    FlatPass pass;
    pass.add(scrap(0, 0, 1), {.texture = 1}, nullptr);
    pass.add(scrap(300, 0, 2), {.texture = 2}, nullptr);
    pass.add(scrap(100, 0, 3), {.texture = 3}, nullptr);
    pass.add(scrap(302, 2, 4), {.texture = 1}, nullptr);
    pass.add(scrap(200, 0, 5), {.texture = 3}, nullptr);
    const Built built = build(pass);
    EXPECT_THAT(built.textures, ElementsAre(1, 2, 3, 1));
    EXPECT_THAT(built.colors, ElementsAre(1, 2, 3, 5, 4));
}

TEST(FlatPass, ReachesOnlyTheTilesOfThePicture)
{
    // The picture is 40 by 30 tiles of 20 pixels.
    const struct {
        const char* what;
        FPointF low, high;
        std::optional<FRect> tiles; ///< None where nothing is built.
    } cases[] = {
        {"inside", {30, 50}, {90, 70}, FRect{1, 2, 5, 4}},
        {"over the top left corner", {-35, -5}, {15, 25}, FRect{0, 0, 1, 2}},
        {"over the bottom right corner", {790, 590}, {850, 640}, FRect{39, 29, 40, 30}},
        {"wholly left", {-60, 100}, {-30, 200}, std::nullopt},
        {"wholly above", {100, -90}, {300, -41}, std::nullopt},
        {"wholly right", {830, 100}, {900, 200}, std::nullopt},
        {"wholly below", {100, 650}, {300, 700}, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const FPointF low = test.low, high = test.high;
        const std::array quad{FlatVertex{low, {}, 1},  FlatVertex{{high.x, low.y}, {}, 1},
                              FlatVertex{high, {}, 1}, FlatVertex{low, {}, 1},
                              FlatVertex{high, {}, 1}, FlatVertex{{low.x, high.y}, {}, 1}};
        FlatPass pass;
        pass.add(quad, {.texture = 1}, nullptr);
        pass.build(k_screenSize);
        const auto trace = pass.trace();
        if (!test.tiles) {
            EXPECT_TRUE(trace.empty());
            continue;
        }
        ASSERT_EQ(trace.size(), 2u);
        for (const FlatPass::Trace& triangle : trace)
            EXPECT_EQ(triangle.tiles, *test.tiles);
    }
}
