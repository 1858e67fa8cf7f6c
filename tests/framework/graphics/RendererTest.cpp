#include "Pictures.h"
#include "framework/core/FMemoryManager.h"
#include "framework/graphics/FMaterial.h"
#include "framework/media/FFont.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/image/PixmapModules.h"
#include "support/Drawing.h"
#include "support/Failures.h"
#include "support/ForwardingDevice.h"

#include <thread>

namespace {

constexpr std::uint32_t k_red = 0xFF0000, k_green = 0x00FF00, k_blue = 0x0000FF, k_lit = 0xFFFFFF, k_dark = 0;

/// Everything here is read back from the real device.
class Renderer : public testing::Test {
protected:
    Renderer() : m_graph(m_context.addModule<FGraphModule>()) { m_context.startModules(); }

    platform::Picture paint(std::function<void(FRenderer&)> drawing) { return m_painter.paint(std::move(drawing)); }

    TestContext m_context{{.preparePlatform = drawOffscreen}};
    FGraphModule& m_graph;
    Painter& m_painter = m_context.addModule<Painter>();
};

/// The middles of the four quarters of a rectangle, in reading order.
std::vector<std::uint32_t> quarters(const platform::Picture& picture, const FRect& area)
{
    std::vector<std::uint32_t> colors;
    for (const int row : {1, 3})
        for (const int column : {1, 3})
            colors.push_back(picture.at(area.left + area.width() * column / 4, area.top + area.height() * row / 4) &
                             0xFFFFFF);
    return colors;
}

using testing::ElementsAre;

TEST_F(Renderer, AnUnscaledImageIsPixelExact)
{
    const auto backdrop = makeNoise(k_screenSize), sprite = makeNoise({37, 21});
    EXPECT_EQ(countWrong(paint([&](FRenderer& r) { r.drawImageAt(backdrop, {}); }), FRect::at({}, k_screenSize),
                         placedAt(backdrop, {})),
              0);
    const auto picture = paint([&](FRenderer& r) {
        r.drawImageAt(sprite, {701, 533});
        r.pushState({.rect = {10, 10, 30, 25}, .contentOffset = {5, 3}});
        r.drawImageAt(sprite, {});
    });
    EXPECT_EQ(countWrong(picture, {690, 520, 750, 570}, placedAt(sprite, {701, 533})), 0);
    const auto cut = [&](int x, int y) {
        return FRect{10, 10, 30, 25}.contains({x, y}) ? placedAt(sprite, {5, 7})(x, y) : k_black;
    };
    EXPECT_EQ(countWrong(picture, {0, 0, 50, 40}, cut), 0);

    // Rows that are padded past their pixels give the same picture.
    const PixelRecord& tight = sprite->pixelData();
    PixelRecord padded = tight;
    padded.pitch = tight.pitch + 12;
    padded.pixels.assign(padded.pitch * 21, 0);
    for (int y = 0; y < 21; ++y)
        std::memcpy(padded.row(y), tight.row(y), tight.pitch);
    const auto loose = makeHandle<FPixmap>(std::move(padded));
    EXPECT_EQ(countWrong(paint([&](FRenderer& r) {
                             r.drawImageAt(loose, {701, 533});
                         }),
                         {690, 520, 750, 570}, placedAt(sprite, {701, 533})),
              0);
}

// Over a picture, an opaque rectangle hides the pixels that it covers and no others, wherever its edges fall.
TEST_F(Renderer, AnOpaqueRectangleHidesOnlyThePixelsThatItCovers)
{
    const auto backdrop = makeNoise(k_screenSize);
    constexpr FRect k_cover{105, 93, 317, 251};
    const auto picture = paint([&](FRenderer& r) {
        r.drawImageAt(backdrop, {});
        r.fillRect(k_white, k_cover);
    });
    EXPECT_EQ(countWrong(picture, FRect::at({}, k_screenSize),
                         [&](int x, int y) {
                             return k_cover.contains({x, y}) ? k_white : placedAt(backdrop, {})(x, y);
                         }),
              0);
}

// Outside any container, at each corner of the screen, with and without the screen as the container.
TEST_F(Renderer, AnImagePastTheScreensEdgesKeepsItsPixelsWhereTheyAre)
{
    const auto sprite = makeNoise({37, 21});
    const std::array corners{FPoint{-10, -5}, FPoint{780, -5}, FPoint{-10, 590}, FPoint{780, 590}};
    for (const bool inContainer : {false, true}) {
        const auto picture = paint([&](FRenderer& r) {
            if (inContainer)
                r.pushState({.rect = FRect::at({}, k_screenSize)});
            for (const FPoint corner : corners)
                r.drawImageAt(sprite, corner);
        });
        const auto expected = [&](int x, int y) {
            for (const FPoint corner : corners)
                if (FRect::at(corner, sprite->getSize()).contains({x, y}))
                    return placedAt(sprite, corner)(x, y);
            return k_black;
        };
        EXPECT_EQ(countWrong(picture, FRect::at({}, k_screenSize), expected), 0) << inContainer;
    }
}

// Turned, too, about the pivot of the whole picture.
TEST_F(Renderer, ATrimmedImageLooksLikeTheWholeOneHoweverItIsFlipped)
{
    const auto trimmed = makeHandle<FPixmap>();
    trimmed->setTrimmedPixels(makeNoise({16, 12})->pixelData(), {{5, 20}, {40, 36}});
    const auto whole = makePixmap({40, 36}, placedAt(trimmed, {}));
    for (const auto& picture : {trimmed, whole})
        picture->setPivot(12, 10);
    EXPECT_EQ(FMaterial::of(*trimmed)->width(), 0) << "no texture yet";
    for (const float angle : {0.f, 90.f})
        for (const Flip flip : {Flip::k_none, Flip::k_horizontal, Flip::k_vertical, Flip::k_both}) {
            const FImageStyle style{.angle = angle, .flip = flip};
            const auto wanted = paint([&](FRenderer& r) { r.drawImageAt(whole, {30, 40}, style); });
            const auto seen = paint([&](FRenderer& r) { r.drawImageAt(trimmed, {30, 40}, style); });
            EXPECT_TRUE(seen.pixels == wanted.pixels) << static_cast<int>(flip) << " at " << angle;
        }
    // Its texture holds only the pixels that it stores.
    const FHandle<FMaterial> material = FMaterial::of(*trimmed);
    EXPECT_EQ((FSize{material->width(), material->height()}), (FSize{16, 12}));
    EXPECT_EQ(FMaterial::of(*whole)->width(), 40);
    material->releaseTexture();
    EXPECT_EQ(material->height(), 0);
}

// Drawn larger, what a trimmed picture stores begins on the whole pixel nearest to where it would lie, halves going
// away from zero.
TEST_F(Renderer, ATrimmedImageDrawnLargerStandsOnTheNearestWholePixel)
{
    const auto trimmed = makeHandle<FPixmap>();
    trimmed->setTrimmedPixels(makePixmap({8, 8}, [](int, int) { return k_white; })->pixelData(), {{5, 0}, {20, 8}});
    struct Case {
        int x;
        float scale;
        int left; ///< Of the stored pixels, which are 8 * scale wide.
    };
    for (const auto& [x, scale, left] : {Case{19, 1.5f, 27}, {20, 1.5f, 28}, {20, 1.25f, 26}, {-12, 1.5f, -5}}) {
        const auto picture = paint([&](FRenderer& r) { r.drawImageAt(trimmed, {x, 100}, {.scale = {scale, scale}}); });
        std::vector<int> lit;
        for (int column = 0; column < 60; ++column)
            if ((picture.at(column, 102) & 0xFFFFFF) != 0)
                lit.push_back(column);
        const int right = left + static_cast<int>(8 * scale);
        ASSERT_FALSE(lit.empty());
        EXPECT_EQ(lit.front(), std::max(left, 0)) << x << " at " << scale;
        EXPECT_EQ(lit.back(), right - 1) << x << " at " << scale;
    }
}

// A negative scale lays the picture out the other way from its position, mirrored, trimmed or not.
TEST_F(Renderer, ANegativeScaleMirrorsAnImageAcrossItsPosition)
{
    const auto trimmed = makeHandle<FPixmap>();
    trimmed->setTrimmedPixels(makeNoise({16, 12})->pixelData(), {{5, 20}, {40, 36}});
    const auto whole = makePixmap({40, 36}, placedAt(trimmed, {}));
    struct Case {
        FPointF scale;
        Flip flip;
        FPoint corner; ///< Of the mirror picture, for the position (100, 80).
    };
    for (const auto& [scale, flip, corner] :
         {Case{{-1, 1}, Flip::k_horizontal, {60, 80}}, Case{{1, -1}, Flip::k_vertical, {100, 44}},
          Case{{-2, -1}, Flip::k_both, {20, 44}}}) {
        const FImageStyle mirrored{.scale = {std::abs(scale.x), std::abs(scale.y)}, .flip = flip};
        for (const auto& picture : {whole, trimmed}) {
            const auto wanted = paint([&](FRenderer& r) { r.drawImageAt(picture, corner, mirrored); });
            const auto seen = paint([&](FRenderer& r) { r.drawImageAt(picture, {100, 80}, {.scale = scale}); });
            EXPECT_TRUE(seen.pixels == wanted.pixels)
                << scale.x << "," << scale.y << (picture == whole ? "" : " trimmed");
        }
    }
}

TEST_F(Renderer, WhatHasNoAreaDrawsNothing)
{
    const auto image = makeNoise({16, 12});
    const std::vector<std::function<void(FRenderer&)>> draws{
        [&](FRenderer& r) {
            r.drawImage(image, {5, 2, 5, 9}, {100, 100});
        },
        [&](FRenderer& r) {
            r.drawImage(image, {16, 0, 30, 12}, {100, 100});
        },
        [&](FRenderer& r) {
            r.drawImage(image, {0, -20, 16, 0}, {100, 100}, {.angle = 30});
        },
        [&](FRenderer& r) {
            r.drawImageAt(image, {100, 100}, {.scale = {0, 1}});
        },
        [&](FRenderer& r) {
            r.drawImageAt(image, {100, 100}, {.scale = {2, 0}, .angle = 45});
        },
        [&](FRenderer& r) {
            r.drawImageIn(image, {100, 100, 130, 100});
        },
        [](FRenderer& r) {
            r.fillRect(k_white, {100, 100, 100, 150});
        },
        [](FRenderer& r) {
            r.fillRect(k_white, {100, 100, 150, 100});
        },
    };
    for (std::size_t i = 0; i < draws.size(); ++i)
        EXPECT_EQ(countWrong(paint(draws[i]), FRect::at({}, k_screenSize), [](int, int) { return k_black; }), 0) << i;
}

// A picture that shows another is drawn as the last of its chain would be, with that one's size, trim and pivot.
TEST_F(Renderer, APictureThatShowsAnotherDrawsTheLastOfItsChain)
{
    const auto root = makeHandle<FPixmap>();
    root->setTrimmedPixels(makeNoise({16, 12})->pixelData(), {{5, 20}, {40, 36}});
    root->setPivot(12, 10);
    const auto middle = makeHandle<FPixmap>(), shown = makeHandle<FPixmap>();
    middle->setSourcePixmap(root);
    shown->setSourcePixmap(middle);
    const auto drawAll = [](const FHandle<FPixmap>& picture) {
        return [=](FRenderer& r) {
            r.drawImageAt(picture, {30, 40}, {.angle = 30});
            r.drawImage(picture, {8, 22, 18, 30}, {200, 40}, {.flip = Flip::k_both});
            r.drawImageIn(picture, {300, 100, 380, 172});
        };
    };
    const auto wanted = paint(drawAll(root));
    EXPECT_GT(countWrong(wanted, FRect::at({}, k_screenSize), [](int, int) { return k_black; }), 1000);
    EXPECT_TRUE(paint(drawAll(shown)).pixels == wanted.pixels);

    middle->setSourcePixmap({});
    EXPECT_EQ(countWrong(paint(drawAll(shown)), FRect::at({}, k_screenSize), [](int, int) { return k_black; }), 0);
}

// It stays where it lies in the image, whose top-left corner is at the point given.
TEST_F(Renderer, APartOfAnImageFlipsWithinItself)
{
    const auto image = makeNoise({16, 12});
    constexpr FRect k_part{3, 2, 12, 9};
    const auto part = makePixmap(k_part.size(), placedAt(image, -k_part.topLeft()));
    for (const Flip flip : {Flip::k_none, Flip::k_horizontal, Flip::k_vertical, Flip::k_both}) {
        const auto wanted = paint([&](FRenderer& r) { r.drawImageAt(part, {33, 22}, {.flip = flip}); });
        const auto seen = paint([&](FRenderer& r) { r.drawImage(image, k_part, {30, 20}, {.flip = flip}); });
        EXPECT_TRUE(seen.pixels == wanted.pixels) << static_cast<int>(flip);
    }
}

// Turned about its pivot, which the image's scale moves, and cut by its container without being squeezed into it.
TEST_F(Renderer, AnImageTurnsAboutItsPivotAndIsCutByItsContainer)
{
    const auto image = makeQuarters({40, 40});
    image->setPivot(10, 20);
    const auto picture = paint([&](FRenderer& r) {
        r.pushState({.rect = {0, 0, 130, 120}});
        r.drawImage(image, {0, 0, 40, 40}, {100, 100}, {.scale = {2, 1}, .angle = 90});
    });
    // Upright it would cover (100, 100) to (180, 140); turned about (120, 120), (100, 60) to (140, 140).
    const auto at = [&](std::vector<FPoint> points) {
        std::vector<std::uint32_t> colors;
        for (const FPoint point : points)
            colors.push_back(picture.at(point.x, point.y));
        return colors;
    };
    EXPECT_THAT(at({{110, 80}, {117, 80}, {123, 80}, {129, 80}, {110, 97}, {110, 103}, {110, 119}, {125, 110}}),
                ElementsAre(hasColor(k_green), hasColor(k_green), hasColor(k_lit), hasColor(k_lit), hasColor(k_green),
                            hasColor(k_red), hasColor(k_red), hasColor(k_blue)));
    EXPECT_THAT(at({{130, 80}, {110, 120}, {99, 80}, {110, 59}, {150, 130}}), testing::Each(hasColor(k_dark)));
}

TEST_F(Renderer, ImagesAreStretchedFlippedTurnedAndTinted)
{
    const auto image = makeQuarters({16, 16});
    constexpr FRect k_area{100, 100, 180, 180};
    const auto shown = [&](FColor color, Flip flip, float angle) {
        return quarters(paint([&](FRenderer& r) { r.drawImageIn(image, k_area, color, flip, angle); }), k_area);
    };
    EXPECT_THAT(shown(k_white, Flip::k_none, 0), ElementsAre(k_red, k_green, k_blue, k_lit));
    EXPECT_THAT(shown(k_white, Flip::k_horizontal, 0), ElementsAre(k_green, k_red, k_lit, k_blue));
    EXPECT_THAT(shown(k_white, Flip::k_vertical, 0), ElementsAre(k_blue, k_lit, k_red, k_green));
    EXPECT_THAT(shown(k_white, Flip::k_none, 90), ElementsAre(k_green, k_lit, k_red, k_blue));
    EXPECT_THAT(shown(FColor::rgba(255, 0, 0), Flip::k_none, 0), ElementsAre(k_red, k_dark, k_dark, k_red));

    // Across and down each by its own measure.
    constexpr FRect k_wide{100, 100, 260, 140};
    const auto wide = paint([&](FRenderer& r) { r.drawImageIn(image, k_wide); });
    EXPECT_THAT(quarters(wide, k_wide), ElementsAre(k_red, k_green, k_blue, k_lit));
    EXPECT_THAT((std::array{wide.at(259, 139), wide.at(260, 139), wide.at(259, 140)}),
                ElementsAre(hasColor(k_lit), hasColor(k_dark), hasColor(k_dark)));
}

// A picture's texture scale sizes the picture that its parts are measured in, while its texture keeps its own pixels:
// at a half, the whole picture asked for is the lower left quarter of its texture, the texture's bottom row being the
// picture's, over all of the rectangle.
TEST_F(Renderer, ATextureScaleTakesThePartOfTheTextureThatTheScaledPictureHolds)
{
    const auto image = makeQuarters({16, 16});
    image->setScale(0.5f);
    constexpr FRect k_area{100, 100, 116, 116};
    EXPECT_THAT(quarters(paint([&](FRenderer& r) { r.drawImageAt(image, k_area.topLeft()); }), k_area),
                testing::Each(k_blue));
}

// v runs up from the bottom row of the stored pixels, and a part is cut to what they hold before it is measured.
TEST(TextureCoordinates, OfAPartOfAPictureAsItsTextureHoldsIt)
{
    const auto whole = makeQuarters({16, 16});
    // 16 by 16 pixels 8 from the left and 4 from the top of a canvas of 32.
    const auto trimmed = makeHandle<FPixmap>();
    trimmed->setTrimmedPixels(makeQuarters({16, 16})->pixelData(), {{8, 4}, {32, 32}});
    const auto halved = makeQuarters({16, 16});
    halved->setScale(0.5f);
    // 16 pixels at 0.6 are 9 of them, not 10: the scaled picture's edges are truncated.
    const auto shrunk = makeQuarters({16, 16});
    shrunk->setScale(0.6f);
    // At half scale, 16 by 16 pixels 5 from the left and the top of a canvas of 32 have their edges truncated as they
    // lie from the bottom row: rows 5.5 to 13.5 of the 16 that the canvas becomes, from below, are 5 to 13.
    const auto trimmedHalved = makeHandle<FPixmap>();
    trimmedHalved->setTrimmedPixels(makeQuarters({16, 16})->pixelData(), {{5, 5}, {32, 32}});
    trimmedHalved->setScale(0.5f);
    struct Case {
        const char* what;
        FHandle<FPixmap> picture;
        FRect part;
        Flip flip;
        FTextureRect expected;
    };
    for (const Case& each : {
             Case{"whole", whole, {0, 0, 16, 16}, Flip::k_none, {0, 1, 1, 0}},
             Case{"mirrored", whole, {0, 0, 16, 16}, Flip::k_horizontal, {1, 1, 0, 0}},
             Case{"upside down", whole, {0, 0, 16, 16}, Flip::k_vertical, {0, 0, 1, 1}},
             Case{"both", whole, {0, 0, 16, 16}, Flip::k_both, {1, 0, 0, 1}},
             Case{"top middle", whole, {4, 0, 12, 8}, Flip::k_none, {0.25f, 1, 0.75f, 0.5f}},
             Case{"mirrored lower right", whole, {8, 12, 16, 16}, Flip::k_horizontal, {1, 0.25f, 0.5f, 0}},
             Case{"reaching past the top left", whole, {-8, -8, 8, 8}, Flip::k_none, {0, 1, 0.5f, 0.5f}},
             Case{"trimmed canvas", trimmed, {0, 0, 32, 32}, Flip::k_none, {0, 1, 1, 0}},
             Case{"trimmed top left", trimmed, {0, 0, 16, 16}, Flip::k_none, {0, 1, 0.5f, 0.25f}},
             Case{"half scale", halved, {0, 0, 16, 16}, Flip::k_none, {0, 0.5f, 0.5f, 0}},
             Case{"a scale that splits a pixel", shrunk, {0, 0, 16, 16}, Flip::k_none, {0, 0.5625f, 0.5625f, 0}},
             Case{"the top rows of a trimmed picture at half scale",
                  trimmedHalved,
                  {0, 0, 16, 4},
                  Flip::k_none,
                  {0, 0.5f, 0.5f, 0.4375f}},
         }) {
        EXPECT_EQ(computeTextureUV(each.picture->pixelLayout(), each.part, each.flip), each.expected) << each.what;
    }
}

// The flip mirrors the picture within its rectangle before it is turned, stretched and cut, so the part that shows is
// the mirror picture's.
TEST_F(Renderer, AFlippedImageTurnedAndCutShowsItsMirrorPicture)
{
    const FSize size{24, 16};
    const auto image = makeNoise(size);
    for (const Flip flip : {Flip::k_horizontal, Flip::k_vertical, Flip::k_both}) {
        const bool acrossX = flip != Flip::k_vertical, acrossY = flip != Flip::k_horizontal;
        const auto mirror = makePixmap(size, [&](int x, int y) {
            return placedAt(image, {})(acrossX ? size.width - 1 - x : x, acrossY ? size.height - 1 - y : y);
        });
        for (const auto& picture : {image, mirror})
            picture->setPivot(6, 4);
        const auto drawn = [&](const FHandle<FPixmap>& picture, Flip how) {
            return paint([&](FRenderer& r) {
                r.pushState({.rect = {100, 100, 150, 140}});
                r.drawImageAt(picture, {10, 5}, {.scale = {2, 1.5f}, .angle = 30, .flip = how});
            });
        };
        const auto wanted = drawn(mirror, Flip::k_none), seen = drawn(image, flip);
        int differ = 0;
        for (std::size_t i = 0; i < seen.pixels.size(); ++i)
            differ += !testing::Value(seen.pixels[i], hasColor(wanted.pixels[i]));
        EXPECT_EQ(differ, 0) << static_cast<int>(flip);
        // Turned, it would cover 1152 pixels; the container leaves some of them.
        const int shown = countWrong(seen, {100, 100, 150, 140}, [](int, int) { return k_black; });
        EXPECT_THAT(shown, testing::AllOf(testing::Gt(500), testing::Lt(1100)));
        const auto outside = [&](int x, int y) {
            return FRect{100, 100, 150, 140}.contains({x, y}) ? FColor::fromArgb(seen.at(x, y)) : k_black;
        };
        EXPECT_EQ(countWrong(seen, {0, 0, 300, 300}, outside), 0);
    }
}

// A picture drawn larger or smaller is filtered between its pixels but not across its edges, and its alpha is
// multiplied by the tint's.
TEST_F(Renderer, AStretchedImageBlendsItsPixelsButNotItsEdgesAndTheTintWeighsItsAlpha)
{
    const auto stripes = [](int width) {
        return makePixmap({width, 1}, [](int x, int) { return FColor::fromArgb(x % 2 ? 0xFF0000FF : 0xFFFF0000); });
    };
    const auto redBlue = stripes(2), fourStripes = stripes(4);
    const auto halfWhite = makePixmap({4, 4}, [](int, int) { return k_white.withAlpha(128); });
    const auto redOverBlue =
        makePixmap({1, 2}, [](int, int y) { return FColor::fromArgb(y ? 0xFF0000FF : 0xFFFF0000); });
    const auto picture = paint([&](FRenderer& r) {
        r.drawImageIn(redBlue, {100, 100, 200, 150});
        r.drawImageIn(redOverBlue, {400, 100, 450, 200});
        r.drawImageIn(fourStripes, {250, 100, 252, 101});
        r.drawImageIn(halfWhite, {300, 100, 340, 140}, k_white.withAlpha(128));
    });
    EXPECT_THAT(picture.at(250, 100), hasColor(0x800080));
    EXPECT_THAT(picture.at(251, 100), hasColor(0x800080));
    EXPECT_THAT(picture.at(100, 125), hasColor(k_red));
    EXPECT_THAT(picture.at(199, 125), hasColor(k_blue));
    EXPECT_THAT(picture.at(149, 125), hasColor(0x82007D));
    EXPECT_THAT(picture.at(150, 125), hasColor(0x7D0082));
    EXPECT_THAT(picture.at(320, 120), hasColor(0x404040));
    EXPECT_THAT(picture.at(425, 100), hasColor(k_red));
    EXPECT_THAT(picture.at(425, 199), hasColor(k_blue));
}

// Where a picture drawn larger turns from clear to opaque, its pixels blend with what lies under them, wherever the
// turn falls: as when it is drawn a shade less than opaque.
TEST_F(Renderer, AStretchedPictureBlendsWhereItTurnsFromClearToOpaque)
{
    struct Case {
        std::function<bool(int x, int y)> isClear;
        FPoint corner;
        float scale;
    };
    // Clear on the left and below, turning on tiles' edges; clear on the right and above, turning a quarter of a
    // pixel of the picture past the pixels of the screen that the tiles' edges reach.
    for (const auto& [isClear, corner, scale] : {Case{[](int x, int y) { return x < 8 || y >= 56; }, {24, 8}, 2},
                                                 Case{[](int x, int y) { return x >= 48 || y < 16; }, {-71, 55}, 4}}) {
        const auto image = makePixmap({64, 64}, [&](int x, int y) { return isClear(x, y) ? k_transparent : k_white; });
        const auto drawn = [&](FColor tint) {
            return paint([&](FRenderer& r) {
                r.fillRect(FColor::rgba(255, 0, 0), {0, 0, 300, 400});
                r.drawImageAt(image, corner, {.color = tint, .scale = {scale, scale}});
            });
        };
        const auto wanted = drawn(k_white.withAlpha(254)), seen = drawn(k_white);
        int differ = 0;
        for (std::size_t i = 0; i < seen.pixels.size(); ++i)
            differ += !testing::Value(seen.pixels[i], hasColor(wanted.pixels[i]));
        EXPECT_EQ(differ, 0) << scale;
        EXPECT_GT(countWrong(seen, {0, 0, 300, 400}, [](int, int) { return FColor::rgba(255, 0, 0); }), 4000) << scale;
    }
}

// What a source rectangle holds beyond the picture's edges is left empty: the rest is neither moved nor stretched, but
// for a flip, which mirrors it within the rectangle.
TEST_F(Renderer, APartThatReachesPastThePictureShowsWhatThePictureHasWhereItLies)
{
    const auto image = makeNoise({16, 12});
    constexpr FRect k_source{10, 6, 20, 16};
    const auto inside = makePixmap({6, 6}, placedAt(image, {-10, -6}));
    struct Case {
        Flip flip;
        FPoint corner; ///< Where what the picture has of the source lands, for the picture's corner at (50, 50).
    };
    for (const auto& [flip, corner] : {Case{Flip::k_none, {60, 56}}, Case{Flip::k_horizontal, {64, 56}},
                                       Case{Flip::k_vertical, {60, 60}}, Case{Flip::k_both, {64, 60}}}) {
        const auto wanted = paint([&](FRenderer& r) { r.drawImageAt(inside, corner, {.flip = flip}); });
        const auto seen = paint([&](FRenderer& r) { r.drawImage(image, k_source, {50, 50}, {.flip = flip}); });
        EXPECT_TRUE(seen.pixels == wanted.pixels) << static_cast<int>(flip);
    }
}

// Scraps in two pictures, turned and see-through, each apart from its neighbours or lying over them, come out as when
// each is drawn on its own, whichever draw each joins.
TEST_F(Renderer, AShowerOfScrapsLooksAsWhenEachIsDrawnOnItsOwn)
{
    const std::array pictures{makeNoise({12, 12}), makeQuarters({12, 12})};
    const auto shower = [&](bool eachOnItsOwn) {
        return paint([&](FRenderer& r) {
            for (int scrap = 0; scrap < 60; ++scrap) {
                // Rows of scraps apart, with every fourth laid over the one before it, which shows the other picture.
                const FPoint corner{20 + 24 * (scrap % 30) - (scrap % 4 == 2 ? 18 : 0), 40 + 60 * (scrap / 30)};
                r.drawImageAt(pictures[scrap % 2], corner,
                              {.color = FColor::rgba(255, 255, 255, 160), .angle = 17.f * static_cast<float>(scrap)});
                // Setting the meshes' clip hands the 2D gathered so far to the driver.
                if (eachOnItsOwn)
                    r.device()->clipMeshes({});
            }
        });
    };
    const platform::Picture joined = shower(false);
    EXPECT_EQ(countWrong(joined, FRect::at({}, k_screenSize),
                         [&, alone = shower(true)](int x, int y) { return FColor::fromArgb(alone.at(x, y)); }),
              0);
}

TEST_F(Renderer, AChildOfARotatedContainerIsClippedByThePolygon)
{
    const auto image = makeQuarters({400, 400});
    const auto picture = paint([&](FRenderer& r) {
        r.pushState({.rect = {300, 200, 500, 400}, .pivot = {100, 100}, .angle = 45});
        r.pushState({.rect = {0, 0, 200, 200}});
        r.drawImageAt(image, {-100, -100});
    });
    // The outer container's upright square, cut by the inner one's diamond.
    const auto octagon = [&](int x, int y) {
        const float across = std::abs(static_cast<float>(x) - 399.5f), down = std::abs(static_cast<float>(y) - 299.5f);
        const bool inside = across < 100 && down < 100 && across + down < 141.42f;
        return inside == (picture.at(x, y) != k_black.argb()) ? FColor::fromArgb(picture.at(x, y)) : FColor{1, 2, 3};
    };
    EXPECT_EQ(countWrong(picture, {250, 150, 550, 450}, octagon), 0);
    // What is left is not stretched: the quarters still meet in the middle.
    EXPECT_THAT(picture.at(395, 300), hasColor(k_red));
    EXPECT_THAT(picture.at(400, 295), hasColor(k_green));
    EXPECT_THAT(picture.at(400, 305), hasColor(k_blue));
}

// A container scaled by a negative factor shows its children mirrored about its pivot.
TEST_F(Renderer, AMirroringContainerShowsItsChildrenMirrored)
{
    const auto image = makeNoise({20, 10});
    const auto wanted = paint([&](FRenderer& r) { r.drawImageAt(image, {170, 120}, {.flip = Flip::k_horizontal}); });
    const auto seen = paint([&](FRenderer& r) {
        r.pushState({.rect = {100, 100, 200, 200}, .pivot = {50, 50}, .scale = {-1, 1}});
        r.drawImageAt(image, {10, 20});
    });
    EXPECT_TRUE(seen.pixels == wanted.pixels);
    EXPECT_GT(countWrong(seen, {170, 120, 190, 130}, [](int, int) { return k_black; }), 150);
}

// Each pop brings back the place and the clip of the container round it, and a pop too many changes nothing.
TEST_F(Renderer, PoppingAStateBringsBackTheOneBelow)
{
    const FColor white = k_white;
    bool hiddenShows = true, insideHiddenShows = true;
    const auto picture = paint([&](FRenderer& r) {
        r.pushState({.rect = {100, 100, 200, 200}, .contentOffset = {10, 0}});
        r.pushState({.rect = {20, 20, 40, 40}, .pivot = {10, 10}, .angle = 90, .scale = {2, 2}});
        r.fillRect(white, {10, 10, 15, 15});
        r.popState();
        r.fillRect(white, {-50, 0, 20, 10}); // cut at the outer container's left edge
        hiddenShows = r.pushState({.rect = {500, 500, 600, 600}});
        insideHiddenShows = r.pushState({.rect = {-1000, -1000, 1000, 1000}});
        r.fillRect(white, {-1000, -1000, 1000, 1000});
        r.popState();
        r.popState();
        r.popState();
        r.fillRect(white, {0, 300, 10, 310}); // on the screen again, unclipped
        r.popState();
        r.fillRect(white, {20, 300, 30, 310});
    });
    EXPECT_FALSE(hiddenShows);
    EXPECT_FALSE(insideHiddenShows);
    const auto expected = [](int x, int y) {
        const bool lit = FRect{100, 100, 110, 110}.contains({x, y}) || FRect{0, 300, 10, 310}.contains({x, y}) ||
                         FRect{20, 300, 30, 310}.contains({x, y}) ||
                         FRect{120, 120, 130, 130}.contains({x, y}); // the inner one's, doubled and turned
        return lit ? k_white : k_black;
    };
    EXPECT_EQ(countWrong(picture, FRect::at({}, k_screenSize), expected), 0);
}

// Nothing that a frame leaves open, a container, a blend mode, a 3D view or the depth of a view, reaches the next.
TEST_F(Renderer, EachFrameBeginsAfresh)
{
    const FColor gray = FColor::rgba(100, 100, 100), halfRed = FColor::rgba(200, 0, 0, 128);
    paint([&](FRenderer& r) {
        r.pushState({.rect = {0, 0, 10, 10}});
        r.setBlendMode(BlendMode::k_additive);
        r.begin3D({0, 0, 10, 10});
        r.resetDepth();
    });
    EXPECT_EQ(m_painter.renderer->getDepth(), 0);
    float depth = 0;
    FRect view;
    const auto picture = paint([&](FRenderer& r) {
        depth = r.getDepth();
        r.begin3D({100, 100, 200, 200});
        view = r.device()->viewport();
        r.end3D();
        r.fillRect(gray, {0, 0, 800, 600});
        r.fillRect(halfRed, {0, 0, 800, 600});
    });
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(view, (FRect{100, 100, 200, 200}));
    for (const FPoint point : {FPoint{5, 5}, FPoint{400, 300}, FPoint{799, 599}})
        EXPECT_THAT(picture.at(point.x, point.y), hasColor(0x963232)) << point.x << "," << point.y;
}

// The picture takes the size asked for, and the containers stand on all of it.
TEST_F(Renderer, DrawsAPictureOfTheResolutionAskedFor)
{
    service<FGraphModule>().setResolution({1024, 768});
    m_context.advance(16);
    const auto picture = paint([](FRenderer& r) {
        r.pushState({.rect = {0, 0, 1024, 768}});
        r.fillRect(k_white, {0, 0, 1024, 768});
    });
    EXPECT_EQ(picture.size, (FSize{1024, 768}));
    EXPECT_EQ(m_painter.renderer->virtualSize(), (FSize{1024, 768}));
    EXPECT_EQ(countWrong(picture, {0, 0, 1024, 768}, [](int, int) { return k_white; }), 0);
}

// A second view begun inside the first changes nothing, and ending it brings back the viewport from before the first.
TEST_F(Renderer, A3DViewKeepsItsViewportUntilItEnds)
{
    std::vector<FRect> viewports;
    paint([&](FRenderer& r) {
        const auto note = [&] { viewports.push_back(r.device()->viewport()); };
        note();
        r.begin3D({100, 100, 200, 200});
        r.begin3D({0, 0, 50, 50});
        note();
        r.end3D();
        note();
        r.end3D();
        note();
    });
    const FRect screen = FRect::at({}, k_screenSize);
    EXPECT_THAT(viewports, ElementsAre(screen, FRect{100, 100, 200, 200}, screen, screen));
}

// The offset moves what is drawn, clip and all, and holds from frame to frame until it is changed.
TEST_F(Renderer, APixelOffsetMovesEverythingThatIsDrawn)
{
    const auto sprite = makeNoise({30, 30});
    m_painter.renderer->setPixelOffset({3, -2});
    paint([](FRenderer&) {});
    const auto picture = paint([&](FRenderer& r) {
        r.fillRect(k_white, {0, 0, 10, 10});
        r.pushState({.rect = {100, 100, 120, 140}});
        r.drawImageAt(sprite, {-5, 0});
    });
    m_painter.renderer->setPixelOffset({});
    const auto expected = [&](int x, int y) {
        if (FRect{3, 0, 13, 8}.contains({x, y}))
            return k_white;
        return FRect{103, 98, 123, 138}.contains({x, y}) ? placedAt(sprite, {98, 98})(x, y) : k_black;
    };
    EXPECT_EQ(countWrong(picture, {0, 0, 200, 200}, expected), 0);
}

// They are counted upwards, from a rest that moves nothing.
TEST_F(Renderer, TheModulesPixelOffsetsHoldFromTheNextFrameOn)
{
    const auto square = [](FRenderer& r) { r.fillRect(k_white, {0, 0, 10, 10}); };
    const auto whiteIn = [](const FRect& area) {
        return [=](int x, int y) { return area.contains({x, y}) ? k_white : k_black; };
    };
    EXPECT_EQ(m_graph.getPixelOffsets(), FGraphModule::k_restingPixelOffsets);
    EXPECT_EQ(countWrong(paint(square), {0, 0, 20, 20}, whiteIn({0, 0, 10, 10})), 0);
    std::thread([&] { m_graph.setPixelOffsets(2.5f, 2.5f); }).join();
    EXPECT_EQ(m_graph.getPixelOffsets(), (FPointF{2.5f, 2.5f}));
    EXPECT_EQ(countWrong(paint(square), {0, 0, 20, 20}, whiteIn({3, 0, 13, 8})), 0) << "right and up";
    m_graph.setPixelOffsets(-0.5f, -1.5f);
    EXPECT_EQ(countWrong(paint(square), {0, 0, 20, 20}, whiteIn({0, 2, 10, 12})), 0) << "down";
    m_graph.setPixelOffsets(-0.5f, 0.5f);
    EXPECT_EQ(countWrong(paint(square), {0, 0, 20, 20}, whiteIn({0, 0, 10, 10})), 0) << "back at rest";
}

TEST_F(Renderer, BlendModesHoldUntilTheStateIsReset)
{
    const auto picture = paint([](FRenderer& r) {
        const FColor halfRed = FColor::rgba(200, 0, 0, 128);
        r.fillRect(FColor::rgba(100, 100, 100), {0, 0, 30, 10});
        r.fillRect(halfRed, {0, 0, 10, 10});
        r.setBlendMode(BlendMode::k_additive);
        r.setBlendMode(static_cast<BlendMode>(7));
        r.fillRect(halfRed, {10, 0, 20, 10});
        r.resetDeviceState();
        r.fillRect(halfRed, {20, 0, 30, 10});
        // However large, and opaque.
        r.fillRect(FColor::rgba(100, 100, 100), {0, 100, 400, 300});
        r.setBlendMode(BlendMode::k_additive);
        r.fillRect(FColor::rgba(100, 0, 0), {0, 100, 400, 300});
        r.resetDeviceState();
    });
    EXPECT_THAT(picture.at(5, 5), hasColor(0x963232));
    EXPECT_THAT(picture.at(15, 5), hasColor(0xC86464));
    EXPECT_THAT(picture.at(25, 5), hasColor(0x963232));
    EXPECT_THAT(picture.at(200, 200), hasColor(0xC86464));
}

TEST_F(Renderer, WhatHasNoTextureDrawsNothing)
{
    const int tooWide = service<FGraphModule>().maxTextureSize() + 1;
    const auto refused = makeHandle<FPixmap>(PixelRecord{.pixels = Bytes(4 * static_cast<std::size_t>(tooWide), 255),
                                                         .size = {tooWide, 1},
                                                         .stored = {0, 0, tooWide, 1},
                                                         .format = k_pixelBgra32});
    const auto before = makeQuarters({2, 2});
    const auto picture = paint([&](FRenderer& r) {
        r.drawImageAt(before, {100, 100});
        for (const FHandle<FPixmap>& image : {FHandle<FPixmap>(), makeHandle<FPixmap>(), refused})
            r.drawImageIn(image, {0, 0, 50, 50});
    });
    EXPECT_EQ(countWrong(picture, {0, 0, 60, 60}, [](int, int) { return k_black; }), 0);

    // The largest that the device holds is drawn.
    const int widest = tooWide - 1;
    const auto largest = makeHandle<FPixmap>(PixelRecord{.pixels = Bytes(4 * static_cast<std::size_t>(widest), 255),
                                                         .size = {widest, 1},
                                                         .stored = {0, 0, widest, 1},
                                                         .format = k_pixelBgra32});
    const auto drawn = paint([&](FRenderer& r) { r.drawImageAt(largest, {-widest + 10, 100}); });
    EXPECT_EQ(countWrong(drawn, {0, 100, 20, 101}, [](int x, int) { return x < 10 ? k_white : k_black; }), 0);

    const auto gray = makeHandle<FPixmap>(PixelRecord::allocate({4, 4}, k_pixelGray8));
    EXPECT_THAT([&] { paint([&](FRenderer& r) { r.drawImageAt(gray, {}); }); }, failsWith("Only supporting BGRA"));
}

TEST_F(Renderer, AGatheringRendererNotesEachUnloadedPictureOnceAndLoadsNone)
{
    const auto unloaded = [](std::string name) {
        auto pixmap = makeHandle<FPixmap>();
        pixmap->setFile(makeMemoryFile(std::move(name), {1, 2, 3}));
        return pixmap;
    };
    const auto first = unloaded("a.png"), second = unloaded("b.jpg");
    const auto loaded = makeQuarters({2, 2});

    std::vector<FHandle<FPixmap>> noted;
    FRenderer gathering(noted);
    gathering.beginFrame(k_screenSize);
    gathering.drawImageAt(first, {});
    gathering.drawImage(second, {0, 0, 1, 1}, {5, 5});
    gathering.drawImageIn(first, {0, 0, 50, 50});
    gathering.drawImageAt(loaded, {});
    gathering.drawImageIn({}, {0, 0, 50, 50});
    EXPECT_THAT(noted, ElementsAre(first, second));
    EXPECT_FALSE(first->isReady());
    EXPECT_FALSE(second->isReady());
}

// Each pixel from one end to the other, and no more: one across a shallow line, in every column it crosses.
TEST_F(Renderer, ALineIsOnePixelWideAndReachesBothEnds)
{
    const struct {
        FPoint from;
        FPoint to;
        std::function<bool(int, int)> covers;
    } cases[] = {
        {{10, 20}, {30, 20}, [](int x, int y) { return y == 20 && x >= 10 && x <= 30; }},
        {{40, 50}, {40, 10}, [](int x, int y) { return x == 40 && y >= 10 && y <= 50; }},
        {{100, 100}, {90, 110}, [](int x, int y) { return x + y == 200 && x >= 90 && x <= 100; }},
        {{5, 5}, {5, 5}, [](int x, int y) { return x == 5 && y == 5; }},
    };
    for (const auto& [from, to, covers] : cases) {
        const auto picture = paint([&](FRenderer& r) { r.drawLine(k_white, from, to); });
        EXPECT_EQ(countWrong(picture, {0, 0, 150, 150}, [&](int x, int y) { return covers(x, y) ? k_white : k_black; }),
                  0)
            << from.x << "," << from.y;
    }

    const auto shallow = paint([](FRenderer& r) { r.drawLine(k_white, {200, 10}, {240, 20}); });
    for (int x = 195; x < 245; ++x) {
        int lit = 0;
        for (int y = 0; y < 30; ++y)
            lit += shallow.at(x, y) == k_white.argb();
        EXPECT_EQ(lit, x >= 200 && x <= 240 ? 1 : 0) << x;
    }

    // In the container's coordinates, and cut at its edges.
    const auto held = paint([](FRenderer& r) {
        r.pushState({.rect = {50, 50, 100, 100}});
        r.drawLine(k_white, {-10, 10}, {100, 10});
        r.popState();
    });
    EXPECT_EQ(countWrong(held, {0, 0, 150, 150},
                         [](int x, int y) { return y == 60 && x >= 50 && x < 100 ? k_white : k_black; }),
              0);
}

TEST_F(Renderer, RectangleEdgesLackTheLeftOneAndIgnoreTheContainerAndThePixelOffset)
{
    m_painter.renderer->setPixelOffset({3, -2});
    const auto picture = paint([](FRenderer& r) {
        r.pushState({.rect = {100, 100, 105, 105}});
        r.drawRectEdges(k_white, {10, 10, 20, 20});
        r.popState();
        r.fillRect(k_white, {40, 40, 50, 50});
    });
    m_painter.renderer->setPixelOffset({});
    EXPECT_THAT((std::array{picture.at(15, 10), picture.at(20, 15), picture.at(15, 20), picture.at(10, 15)}),
                ElementsAre(hasColor(k_lit), hasColor(k_lit), hasColor(k_lit), hasColor(k_dark)));
    EXPECT_THAT((std::array{picture.at(15, 8), picture.at(23, 15), picture.at(15, 18)}),
                testing::Each(hasColor(k_dark)));
    EXPECT_THAT((std::array{picture.at(15, 9), picture.at(15, 11), picture.at(19, 15), picture.at(21, 15),
                            picture.at(15, 19), picture.at(15, 21)}),
                testing::Each(hasColor(k_dark)))
        << "each edge is one pixel thick";
    // The three edges meet at their corners.
    EXPECT_THAT((std::array{picture.at(10, 10), picture.at(20, 10), picture.at(20, 20), picture.at(10, 20)}),
                testing::Each(hasColor(k_lit)));
    EXPECT_THAT(picture.at(43, 38), hasColor(k_lit)) << "the rest is offset";
}

// Each is drawn whole with its hotspot on its position, unless it has no picture or is hidden.
TEST_F(Renderer, PointerPicturesStandOnTheirHotspotsUnlessHidden)
{
    FGraphModule& graph = service<FGraphModule>();
    const auto arrow = makeNoise({12, 9}), hand = makeQuarters({8, 8});
    graph.setPointerImage(0, arrow, {3, 2});
    graph.setPointerImage(2, hand, {0, 0});
    graph.setPointerImage(3, hand, {4, 4});
    for (std::size_t pointer = 0; pointer < FGraphModule::k_pointerCount; ++pointer)
        graph.setPointerImagePosition(pointer, {100 + 40 * static_cast<int>(pointer), 50});
    graph.setPointerImageVisible(2, false);
    const auto picture = paint([&](FRenderer& r) { graph.drawPointerImages(r); });
    const auto expected = [&](int x, int y) {
        if (FRect::at({97, 48}, {12, 9}).contains({x, y}))
            return placedAt(arrow, {97, 48})(x, y);
        return FRect::at({216, 46}, {8, 8}).contains({x, y}) ? placedAt(hand, {216, 46})(x, y) : k_black;
    };
    EXPECT_EQ(countWrong(picture, {0, 0, 300, 100}, expected), 0);

    graph.setPointerImageVisible(2, true);
    EXPECT_THAT(paint([&](FRenderer& r) { graph.drawPointerImages(r); }).at(181, 51), hasColor(k_red));
}

TEST_F(Renderer, GlyphsLandOnThePenAtAnyFontScale)
{
    for (const int scale : {1, 2}) {
        // One white glyph of 10 x 10 screen pixels, far from the atlas's corner. Its box begins an atlas pixel before
        // the pen and above the top, as a font file's do: half a screen pixel in a font of scale 2, which is dropped.
        const FRect cell = FRect::at({40, 24}, {10 * scale, 10 * scale});
        FFont font;
        font.setGlyphs(
            makePixmap({64, 64},
                       [&](int x, int y) {
                           return cell.contains({x, y}) ? k_white : k_transparent;
                       }),
            {.scale = scale, .glyphs = {{L'A', {FRect::at({-1, -10 * scale - 1}, cell.size()), cell, 12 * scale}}}});
        const FColor ink = FColor::rgba(255, 128, 0);
        const FTextLayout layout = font.layoutText(L"AAA", {.colors = {ink}});

        const auto picture = paint([&](FRenderer& r) { r.drawText(font, layout, {100, 50}, 2); });
        const auto twoGlyphs = [&](int x, int y) {
            return FRect{99, 39, 109, 49}.contains({x, y}) || FRect{111, 39, 121, 49}.contains({x, y}) ? ink : k_black;
        };
        EXPECT_EQ(countWrong(picture, {0, 0, 200, 100}, twoGlyphs), 0) << scale;
    }
}

// A container cuts a glyph as it cuts a picture: what is left of it shows the same pixels.
TEST_F(Renderer, AContainerCutsGlyphsWithoutMovingWhatIsLeftOfThem)
{
    const FRect cell = FRect::at({40, 24}, {10, 10});
    FFont font;
    font.setGlyphs(makeNoise({64, 64}), {.scale = 1, .glyphs = {{L'A', {FRect::at({0, -10}, cell.size()), cell, 12}}}});
    const FTextLayout layout = font.layoutText(L"AAA", {.colors = {k_white}});
    const auto whole = paint([&](FRenderer& r) { r.drawText(font, layout, {100, 50}); });
    const auto cut = paint([&](FRenderer& r) {
        r.pushState({.rect = {0, 0, 115, 600}});
        r.drawText(font, layout, {100, 50});
    });
    const auto expected = [&](int x, int y) { return x < 115 ? FColor::fromArgb(whole.at(x, y)) : k_black; };
    EXPECT_EQ(countWrong(cut, {0, 0, 200, 100}, expected), 0);
    EXPECT_GT(countWrong(whole, {100, 0, 200, 100}, [](int, int) { return k_black; }), 250);
    // Each glyph shows its cell of the atlas as it stands there, top row on top: the first, from (100, 40), shows the
    // cell from (40, 24).
    EXPECT_EQ(countWrong(whole, {100, 40, 110, 50}, placedAt(makeNoise({64, 64}), {60, 16})), 0);
}

TEST_F(Renderer, ATextureFollowsItsPixelsAndIsFreedByTheNextFrame)
{
    const auto videoMemory = [start = FMemoryManager::figures().videoMemory] {
        return FMemoryManager::figures().videoMemory - start;
    };
    auto image = makeQuarters({16, 16});
    std::jthread([&] { service<FGraphModule>().createMaterial(image); }).join();
    EXPECT_TRUE(FMaterial::of(*image)->hasTexture()) << "made on the thread that asked";
    EXPECT_THAT(paint([&](FRenderer& r) { r.drawImageAt(image, {}); }).at(0, 0), hasColor(k_red));
    EXPECT_EQ(videoMemory(), 16 * 16 * 4);

    // The pixels change, and then go, while the draws that use them are still waiting.
    const auto picture = paint([&](FRenderer& r) {
        r.drawImageAt(image, {});
        image->setPixels(makePixmap({8, 8}, [](int, int) { return k_white; })->pixelData());
        r.drawImageAt(image, {20, 0});
        std::jthread([&] { image.reset(); }).join();
    });
    EXPECT_THAT(picture.at(0, 0), hasColor(k_red));
    EXPECT_THAT(picture.at(20, 0), hasColor(k_lit));
    paint([](FRenderer&) {});
    EXPECT_EQ(videoMemory(), 0);
}

TEST_F(Renderer, ATextureMadeBesideTheFramesIsTheOneDrawn)
{
    const auto videoMemory = [start = FMemoryManager::figures().videoMemory] {
        return FMemoryManager::figures().videoMemory - start;
    };
    const auto aside = makeNoise({37, 21}), onTheMainThread = makeNoise({16, 16});
    std::jthread([&] { service<FGraphModule>().prepareTexture(*aside); }).join();
    service<FGraphModule>().prepareTexture(*onTheMainThread);
    EXPECT_TRUE(FMaterial::of(*aside)->hasTexture());
    EXPECT_TRUE(FMaterial::of(*onTheMainThread)->hasTexture());

    const auto picture = paint([&](FRenderer& r) {
        r.drawImageAt(aside, {5, 5});
        r.drawImageAt(onTheMainThread, {60, 5});
    });
    EXPECT_EQ(countWrong(picture, {0, 0, 50, 40}, placedAt(aside, {5, 5})), 0);
    EXPECT_EQ(countWrong(picture, {55, 0, 90, 40}, placedAt(onTheMainThread, {60, 5})), 0);
    EXPECT_EQ(videoMemory(), (37 * 21 + 16 * 16) * 4);
}

TEST_F(Renderer, ADeadTextureIsFreedAsideBeforeTheNextFrameAndTheLivingStay)
{
    const auto videoMemory = [start = FMemoryManager::figures().videoMemory] {
        return FMemoryManager::figures().videoMemory - start;
    };
    auto dying = makeNoise({32, 16});
    const auto living = makeNoise({16, 16});
    paint([&](FRenderer& r) {
        r.drawImageAt(dying, {});
        r.drawImageAt(living, {40, 0});
    });
    dying.reset();
    EXPECT_EQ(videoMemory(), (32 * 16 + 16 * 16) * 4);
    std::jthread([] { service<FGraphModule>().releaseTexturesAside(); }).join();
    EXPECT_EQ(videoMemory(), 16 * 16 * 4);

    const auto picture = paint([&](FRenderer& r) { r.drawImageAt(living, {5, 5}); });
    EXPECT_EQ(countWrong(picture, {0, 0, 50, 40}, placedAt(living, {5, 5})), 0);
    EXPECT_EQ(videoMemory(), 16 * 16 * 4);
}

TEST_F(Renderer, APictureAsItsFileDecodesLetsItsPixelsGoOnceItsTextureIsMadeAndKeepsItsHits)
{
    const FPngModule decoder;
    // Alpha on both sides of the least that hits, trimmed so that clear pixels lie round what is stored.
    Bitmap image({13, 7});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            image.at(x, y) = FColor::rgba(x * 19, y * 30, 90, (x * 7 + y * 5) % 48 + (x % 4 == 0 ? 200 : 0));
    const Bytes file = writePng(image, TrimRecord{{2, 1}, {16, 9}});
    const auto fromFile = [&](bool hitTested) {
        auto pixmap = makeHandle<FPixmap>(makeMemoryFile("a.png", file));
        pixmap->setPixelHitTest(hitTested);
        return pixmap;
    };
    const auto hitTested = fromFile(true), shown = fromFile(false), changed = fromFile(true);
    changed->copyAlpha(*fromFile(false));
    const auto made = makeNoise({13, 7});
    const std::vector pictures{hitTested, shown, changed, made};
    const auto drawAll = [&](FRenderer& r) {
        for (std::size_t i = 0; i < pictures.size(); ++i)
            r.drawImageAt(pictures[i], {static_cast<int>(20 * i), 0});
    };
    const auto videoMemory = [start = FMemoryManager::figures().videoMemory] {
        return FMemoryManager::figures().videoMemory - start;
    };

    const platform::Picture first = paint(drawAll);
    const std::int64_t textures = videoMemory();
    EXPECT_GT(textures, 0);
    for (const auto& [picture, gone] : {std::pair{hitTested, true}, {shown, true}, {changed, false}, {made, false}}) {
        EXPECT_EQ(picture->havePixelsGone(), gone);
        EXPECT_EQ(picture->rootPixelRecord().pixels.empty(), gone);
    }

    // Against the alpha of the picture as it was made, the stored part placed in the whole from the bottom row.
    int hits = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            const int fromTop = 8 - y;
            const bool stored = x >= 2 && x < 15 && fromTop >= 1 && fromTop < 8;
            const bool hit = stored && image.at(x - 2, fromTop - 1).a >= k_hitAlpha;
            hits += hit;
            EXPECT_EQ(hitTested->reachesAlpha(x, y, k_hitAlpha), hit) << x << ", " << y;
        }
    EXPECT_GT(hits, 20);
    EXPECT_LT(hits, 13 * 7);
    EXPECT_TRUE(hitTested->havePixelsGone());
    EXPECT_EQ(paint(drawAll).pixels, first.pixels);

    // Any other read decodes the pixels again, as they were, and the textures stay.
    EXPECT_EQ(hitTested->reachesAlpha(2, 1, 240), image.at(0, 6).a >= 240);
    EXPECT_FALSE(hitTested->havePixelsGone());
    EXPECT_EQ(toBitmap(shown->pixelData()), toBitmap(fromFile(false)->pixelData()));
    EXPECT_FALSE(shown->havePixelsGone());
    EXPECT_EQ(paint(drawAll).pixels, first.pixels);
    EXPECT_EQ(videoMemory(), textures);
}

// Unless its texture is kept.
TEST_F(Renderer, APictureThatNoFrameDrawsForHalfAMinuteLetsItsTextureGoAndIsDrawnTheSameAgain)
{
    const auto videoMemory = [start = FMemoryManager::figures().videoMemory] {
        return FMemoryManager::figures().videoMemory - start;
    };
    const FPngModule decoder;
    const auto fromFile =
        makeHandle<FPixmap>(makeMemoryFile("a.png", writePng(toBitmap(makeNoise({13, 7})->pixelData()))));
    const auto made = makeNoise({11, 9}), everyFrame = makeNoise({16, 16}), kept = makeNoise({8, 4});
    const auto drawAll = [&](FRenderer& r) {
        r.drawImageAt(fromFile, {});
        r.drawImageAt(made, {20, 0});
        r.drawImageAt(everyFrame, {40, 0});
        r.drawImageAt(kept, {60, 0});
    };
    const platform::Picture first = paint(drawAll);
    const std::int64_t textures = videoMemory();
    EXPECT_TRUE(fromFile->havePixelsGone());
    FMaterial::of(*kept)->keepTexture();

    // At 60 frames a second, half a minute and the frames until the renderer next looks.
    m_painter.draw = [&](FRenderer& r) { r.drawImageAt(everyFrame, {40, 0}); };
    for (int frame = 0; frame < 1860; ++frame)
        service<FGraphModule>().onPaint();
    EXPECT_EQ(videoMemory(), (16 * 16 + 8 * 4) * 4);
    EXPECT_TRUE(FMaterial::of(*everyFrame)->hasTexture());
    EXPECT_TRUE(FMaterial::of(*kept)->hasTexture());

    EXPECT_EQ(paint(drawAll).pixels, first.pixels);
    EXPECT_EQ(videoMemory(), textures);
    EXPECT_TRUE(fromFile->havePixelsGone());

    // Once nothing keeps it, it goes as the others did.
    FMaterial::of(*kept)->stopKeepingTexture();
    m_painter.draw = [&](FRenderer& r) { r.drawImageAt(everyFrame, {40, 0}); };
    for (int frame = 0; frame < 1860; ++frame)
        service<FGraphModule>().onPaint();
    EXPECT_FALSE(FMaterial::of(*kept)->hasTexture());
}

/// The offscreen device, but for the first few textures asked of it, which it refuses.
class RefusingDevice final : public ForwardingDevice {
public:
    explicit RefusingDevice(int refusals) : m_refusals(refusals) {}

    std::unique_ptr<platform::Texture> createTexture(const platform::TextureImage& image) override
    {
        return m_refusals-- > 0 ? nullptr : ForwardingDevice::createTexture(image);
    }
    std::unique_ptr<platform::Texture> createTextureAside(const platform::TextureImage& image) override
    {
        return m_refusals-- > 0 ? nullptr : ForwardingDevice::createTextureAside(image);
    }

private:
    int m_refusals;
};

// A picture whose texture the device refused draws nothing, and the next draw asks again.
TEST(RefusedTexture, IsAskedForAgainByTheNextDraw)
{
    TestContext game(
        {.preparePlatform = [](auto& machine) { machine.drawingDevice = std::make_unique<RefusingDevice>(3); }});
    game.addModule<FGraphModule>();
    Painter& painter = game.addModule<Painter>();
    game.startModules();

    const auto image = makeNoise({20, 10});
    std::jthread([&] { service<FGraphModule>().prepareTexture(*image); }).join();
    for (int frame = 0; frame < 2; ++frame) {
        const auto picture = painter.paint([&](FRenderer& r) { r.drawImageAt(image, {5, 5}); });
        EXPECT_EQ(countWrong(picture, {0, 0, 40, 40}, [](int, int) { return k_black; }), 0) << frame;
        EXPECT_FALSE(FMaterial::of(*image)->hasTexture());
    }
    const auto picture = painter.paint([&](FRenderer& r) { r.drawImageAt(image, {5, 5}); });
    EXPECT_EQ(countWrong(picture, {0, 0, 40, 40}, placedAt(image, {5, 5})), 0);
    EXPECT_TRUE(FMaterial::of(*image)->hasTexture());
}

TEST(MultisampledRenderer, SmoothsSlantedEdgesAndLeavesImagesExact)
{
    TestContext game(
        {.preparePlatform = [](auto& machine) { machine.drawingDevice = platform::makeOffscreenDevice(4); }});
    game.addModule<FGraphModule>();
    Painter& painter = game.addModule<Painter>();
    game.startModules();

    const auto image = makeNoise({30, 30});
    const auto picture = painter.paint([&](FRenderer& r) {
        r.drawImageAt(image, {5, 5});
        r.pushState({.rect = {100, 100, 200, 200}, .angle = -10});
        r.fillRect(k_white, {0, 0, 100, 100});
    });
    EXPECT_EQ(countWrong(picture, {0, 0, 40, 40}, placedAt(image, {5, 5})), 0);
    EXPECT_THAT(picture.pixels, testing::Contains(hasColor(0x808080)));
}

} // namespace
