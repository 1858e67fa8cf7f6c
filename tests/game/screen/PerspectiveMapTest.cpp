#include "game/screen/PerspectiveMap.h"

#include "framework/core/FDebug.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

/// A green seen from its tee, and a board seen from a little above its foot.
const PerspectiveMap::Matrix k_green{{
    {297.9241240308, -27.622760983379997, 336.0512376795241},
    {3.0482994142499993, 76.23339955275, 146.75103219750002},
    {0.008938175, -0.080085555, 0.940091714},
}};
const PerspectiveMap::Matrix k_board{{
    {14.222222, -1.892602, 145.176},
    {0.005897, 11.219455, 65.384},
    {0, -0.006835, 0.996868},
}};

Matcher<FPointF> isNear(FPointF point, float tolerance)
{
    return AllOf(Field(&FPointF::x, FloatNear(point.x, tolerance)), Field(&FPointF::y, FloatNear(point.y, tolerance)));
}

} // namespace

TEST(PerspectiveMap, MapsBackWhatItMapsWhereverThePictureIsPlaced)
{
    for (const auto& matrix : {k_green, k_board}) {
        PerspectiveMap map(matrix);
        for (const auto& [corner, scale] : {std::pair{FPointF{}, FPointF{1, 1}},
                                            {FPointF{220, 40}, FPointF{.41f, .41f}},
                                            {FPointF{-30, 500}, FPointF{1.3f, .8f}}}) {
            map.place(corner, scale);
            for (const FPointF ground : {FPointF{0, 0}, FPointF{-1.2f, 3.5f}, FPointF{2, -.7f}, FPointF{7, 12}})
                EXPECT_THAT(map.screenToGround(map.toScreen(ground)), isNear(ground, 1e-4f));
        }
    }
}

TEST(PerspectiveMap, PlacesTheOriginOnThePictureAndShrinksWhatLiesFurtherOff)
{
    PerspectiveMap map(k_green);
    map.place({100, 50}, {.5f, .5f});
    EXPECT_THAT(map.toScreen({0, 0}), isNear({100 + 357.47f / 2, 50 + 156.10f / 2}, .01f));
    EXPECT_EQ(map.groundToScreen({0, 0}), (FPoint{278, 128}));

    // The tee lies towards the viewer, at positive y.
    EXPECT_GT(map.widthAt({0, 1}), map.widthAt({0, 0}));
    EXPECT_GT(map.widthAt({0, 0}), map.widthAt({0, -1}));
}

TEST(PerspectiveMap, AGroundSeenEdgeOnHasNoMapBack)
{
    const PerspectiveMap::Matrix flat{{{1, 0, 0}, {2, 0, 0}, {0, 0, 1}}};
    EXPECT_THROW(PerspectiveMap{flat}, FDebug::LoomcraftException);
}
