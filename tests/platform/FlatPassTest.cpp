#include "platform/gl/FlatPass.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

constexpr FSize k_picture{800, 600};
using Still = FlatPass::Still;

std::array<FlatVertex, 6> quad(FRect area, std::uint32_t color)
{
    const auto corner = [&](int x, int y) {
        return FlatVertex{
            toFloat({x, y}), {static_cast<float>(x == area.right), static_cast<float>(y == area.bottom)}, color};
    };
    const FlatVertex low = corner(area.left, area.top), high = corner(area.right, area.bottom);
    return {low, corner(area.right, area.top), high, low, high, corner(area.left, area.bottom)};
}

/// A frame's 2D: a translucent backdrop over the whole picture, a panel over its left half, and a lamp on top.
struct Frame {
    FRect backdrop = FRect::at({}, k_picture);
    std::uint32_t backdropColor = 0x80203040;
    FlatPass::State backdropState = {};
    std::uint64_t backdropSerial = 0;
    FRect panel{0, 0, 400, 600};
    std::uint32_t panelColor = 0x80FFFFFF;
    FRect lamp{600, 40, 640, 80};
    std::uint32_t lampColor = 0xC0FFFF00;

    void addTo(FlatPass& pass) const
    {
        pass.add(quad(backdrop, backdropColor), backdropState, nullptr, backdropSerial);
        pass.add(quad(panel, panelColor), {}, nullptr);
        pass.add(quad(lamp, lampColor), {}, nullptr);
    }
};

int vertexCount(const FlatPass& pass)
{
    int count = 0;
    for (const FlatPass::Batch& batch : pass.batches())
        count += batch.vertexCount;
    return count;
}

class StillBottom : public testing::Test {
protected:
    Still build(const Frame& frame, bool ontoBlank = true, FSize picture = k_picture)
    {
        pass.clear();
        frame.addTo(pass);
        pass.build(picture, ontoBlank);
        return pass.still();
    }

    FlatPass pass;
};

} // namespace

// The copy is taken once the bottom has been drawn the same twice, and then stands in for it while the lamp changes.
TEST_F(StillBottom, IsTakenOnceItRepeatsAndPutBackInPlaceOfItsPieces)
{
    Frame frame;
    EXPECT_EQ(build(frame), Still::k_none);
    frame.lamp = {600, 60, 640, 100};
    ASSERT_EQ(build(frame), Still::k_take);
    EXPECT_EQ(pass.stillArea(), FRect::at({}, k_picture));
    const int whole = vertexCount(pass);
    // The backdrop and the panel are untextured and of one state, but end a batch apart from the lamp's.
    ASSERT_EQ(pass.stillBatches(), 1u);
    EXPECT_EQ(pass.batches()[0].vertexCount, whole - 6);

    frame.lamp = {600, 80, 640, 120};
    ASSERT_EQ(build(frame), Still::k_putBack);
    EXPECT_EQ(vertexCount(pass), 6);
    EXPECT_EQ(pass.vertices().front().position, FPointF(600, 80));
    EXPECT_EQ(build(frame), Still::k_putBack);
}

// Anything that would change what the bottom draws, or how it is cut up, throws the copy away.
TEST_F(StillBottom, IsDrawnAgainWhenAnyOfItWouldChange)
{
    struct Case {
        const char* what;
        std::function<void(Frame&)> change;
    };
    const std::vector<Case> cases{
        {"a piece moves", [](Frame& frame) { frame.backdrop.left = 1; }},
        {"a piece's colour changes", [](Frame& frame) { frame.panelColor = 0x81FFFFFF; }},
        {"a texture is made anew under the same name", [](Frame& frame) { frame.backdropSerial = 8; }},
        {"its blending changes", [](Frame& frame) { frame.backdropState.blend = BlendMode::k_additive; }},
        // An opaque lamp hides whole tiles of the bottom, which would be cut up round them.
        {"what lies over it hides more of it",
         [](Frame& frame) {
             frame.lamp = {600, 40, 700, 140};
             frame.lampColor = 0xFFFFFF00;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        pass = {};
        Frame frame;
        frame.backdropState.texture = 3;
        frame.backdropSerial = 7;
        frame.lamp = {600, 40, 610, 50};
        build(frame);
        // The lamp moves, so that the copy holds the backdrop and the panel alone.
        frame.lamp = {600, 60, 610, 70};
        ASSERT_EQ(build(frame), Still::k_take);
        test.change(frame);
        EXPECT_NE(build(frame), Still::k_putBack);
        EXPECT_GE(vertexCount(pass), 18);
    }
}

TEST_F(StillBottom, IsLeftAloneByLater2DAndForgottenWithItsCopyOrPictureSize)
{
    const Frame frame;
    build(frame);
    ASSERT_EQ(build(frame), Still::k_take);
    // 2D drawn after a 3D view, onto a picture that is no longer blank, neither uses the copy nor changes it.
    EXPECT_EQ(build(Frame{.panelColor = 0}, false), Still::k_none);
    EXPECT_EQ(build(frame), Still::k_putBack);

    EXPECT_EQ(build(frame, true, {1024, 768}), Still::k_take);
    EXPECT_EQ(build(frame), Still::k_take);
    pass.forgetStill();
    EXPECT_EQ(build(frame), Still::k_take);
    EXPECT_EQ(build(frame), Still::k_putBack);
}

// A bottom that shades less than an eighth of the picture is not worth a copy, nor is a texture that cannot be told
// from one made later under its name.
TEST_F(StillBottom, IsNotKeptWhenSmallOrOfAnUnknownTexture)
{
    const Frame small{.backdrop = {0, 0, 200, 200}, .panel = {0, 0, 100, 100}};
    build(small);
    EXPECT_EQ(build(small), Still::k_none);

    pass = {};
    Frame unknown;
    unknown.backdropState.texture = 3;
    build(unknown);
    EXPECT_EQ(build(unknown), Still::k_none);
}

// Given as a texture, the copy is drawn back first, opaque and pixel for pixel, but not where something opaque over it
// covers whole tiles.
TEST_F(StillBottom, IsDrawnBackAsATextureRoundWhatCoversIt)
{
    constexpr unsigned k_copy = 9;
    Frame frame{.lamp = {600, 40, 700, 140}, .lampColor = 0xFFFFFF00};
    build(frame);
    // The lamp changes its colour, and stays opaque.
    frame.lampColor = 0xFF00FF00;
    ASSERT_EQ(build(frame), Still::k_take);

    frame.lampColor = 0xFFFF0000;
    pass.clear();
    frame.addTo(pass);
    pass.build(k_picture, true);
    pass.drawBack(k_copy, false);
    ASSERT_EQ(pass.still(), Still::k_putBack);
    ASSERT_EQ(pass.batches().size(), 2u);
    const FlatPass::Batch& copy = pass.batches().front();
    EXPECT_EQ(copy.state, (FlatPass::State{.texture = k_copy, .opaque = true, .pixelExact = true}));
    // The lamp hides the tiles from (600, 40) to (700, 140); the rows beside it come in two runs.
    float shaded = 0;
    for (int vertex = 0; vertex < copy.vertexCount; vertex += 6) {
        const FlatVertex& low = pass.vertices()[vertex];
        const FlatVertex& high = pass.vertices()[vertex + 2];
        EXPECT_FALSE(low.position.x >= 600 && high.position.x <= 700 && low.position.y >= 40 && high.position.y <= 140);
        // The texture's rows run from the bottom.
        EXPECT_FLOAT_EQ(low.uv.x, low.position.x / 800);
        EXPECT_FLOAT_EQ(low.uv.y, 1 - low.position.y / 600);
        shaded += (high.position.x - low.position.x) * (high.position.y - low.position.y);
    }
    EXPECT_FLOAT_EQ(shaded, 800 * 600 - 100 * 100);
}
