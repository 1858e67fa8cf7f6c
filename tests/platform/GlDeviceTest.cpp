#include "platform/SdlWindow.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace platform;

namespace {

const std::string k_title = "Device under test";
constexpr Matrix k_identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// A square round the middle of the view, at one depth, facing either way so that no culling drops it.
std::unique_ptr<Mesh> makeSquare(DrawingDevice& device, float half, float depth, std::uint32_t color)
{
    const auto corner = [&](float x, float y) { return MeshVertex{.position = {x, y, depth}, .color = color}; };
    const std::array vertices{corner(-half, -half), corner(half, -half), corner(half, half), corner(-half, half)};
    const std::array<std::uint16_t, 12> indices{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    return device.createMesh(vertices, indices);
}

std::uint32_t at(const Picture& picture, FPoint point)
{
    return picture.at(point.x, point.y) | 0xFF000000;
}

/// A device open on a window of the picture's size, on a display of its own.
struct WindowDevice {
    explicit WindowDevice(std::unique_ptr<DrawingDevice> made = makeWindowDevice()) : device(std::move(made))
    {
        window.open(k_title, k_screenSize, WindowStyle::k_fixed);
        device->open(window);
    }

    const VirtualDisplay display{{1024, 768}};
    SdlWindow window;
    const std::unique_ptr<DrawingDevice> device;
};

/// Pixels of every colour and alpha, in no order.
std::vector<std::uint8_t> noise(FSize size, std::uint32_t seed)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.width * size.height * 4));
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1664525 + 1013904223;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

std::array<FlatVertex, 6> quad(FPointF low, FPointF high, std::uint32_t color = 0xFFFFFFFF)
{
    const FlatVertex topLeft{low, {0, 0}, color}, bottomRight{high, {1, 1}, color};
    const FlatVertex topRight{{high.x, low.y}, {1, 0}, color}, bottomLeft{{low.x, high.y}, {0, 1}, color};
    return {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft};
}

} // namespace

// A window that shows the picture pixel for pixel is drawn into directly, and must then have a depth buffer of its own
// and be what a copy of the picture reads.
TEST(GlDevice, DrawsStraightIntoAWindowThatShowsThePictureAsItIs)
{
    WindowDevice fixture;
    auto& [display, window, device] = fixture;
    const auto near = makeSquare(*device, 0.5f, 0.25f, 0xFF00FF00);
    const auto far = makeSquare(*device, 1, 0.75f, 0xFF0000FF);

    Picture picture;
    for (int attempt = 0; attempt < 100; ++attempt) {
        while (window.pollEvent()) {
        }
        device->beginFrame();
        const auto point = [](float x, float y) { return FlatVertex{{x, y}, {}, 0xFFFF0000}; };
        device->drawTriangles(std::array{point(0, 0), point(100, 0), point(100, 100)}, nullptr, BlendMode::k_alpha);
        device->setViewport({200, 100, 600, 500});
        device->clearDepth();
        // The nearer square comes first: only the depth test keeps the farther one from covering it.
        for (const Mesh* mesh : {near.get(), far.get()})
            device->drawMesh(*mesh, {.modelView = k_identity, .projection = k_identity});
        picture = device->readPicture();
        device->present();

        const auto place = display.findWindow(k_title);
        if (place && place->size() == k_screenSize) {
            const Picture screen = display.screenshot();
            const FPoint inside = place->topLeft() + FPoint{400, 300};
            if (at(screen, inside) == at(picture, {400, 300}) &&
                at(screen, place->topLeft() + FPoint{90, 10}) == at(picture, {90, 10}))
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    ASSERT_EQ(picture.size, k_screenSize);
    EXPECT_EQ(at(picture, {90, 10}), 0xFFFF0000);   // 2D
    EXPECT_EQ(at(picture, {10, 90}), 0xFF000000);   // nothing
    EXPECT_EQ(at(picture, {400, 300}), 0xFF00FF00); // the nearer square
    EXPECT_EQ(at(picture, {250, 150}), 0xFF0000FF); // the farther one, round it
    EXPECT_EQ(at(picture, {150, 300}), 0xFF000000); // outside the view
    const auto place = display.findWindow(k_title);
    ASSERT_TRUE(place);
    EXPECT_EQ(at(display.screenshot(), place->topLeft() + FPoint{400, 300}), 0xFF00FF00);
}

// Copies of a view go between targets of one format: a frame that goes into the window keeps none, and the next one
// is drawn into the target so that it can, and then shows the copy it puts back.
TEST(GlDevice, KeepsACopyOfAViewFromTheFrameAfterOneThatWentIntoTheWindow)
{
    WindowDevice fixture;
    auto& [display, window, device] = fixture;
    const auto square = makeSquare(*device, 0.5f, 0.25f, 0xFF00FF00);
    const auto drawView = [&] {
        device->setViewport({200, 100, 600, 500});
        device->clearDepth();
        device->drawMesh(*square, {.modelView = k_identity, .projection = k_identity});
    };

    device->beginFrame();
    drawView();
    EXPECT_EQ(device->keepViewport(), 0u);
    device->present();

    device->beginFrame();
    drawView();
    const std::uint64_t copy = device->keepViewport();
    EXPECT_NE(copy, 0u);
    device->present();

    device->beginFrame();
    device->setViewport({200, 100, 600, 500});
    ASSERT_TRUE(device->isKept(copy));
    device->restoreViewport(copy, {});
    const Picture picture = device->readPicture();
    device->present();
    EXPECT_EQ(at(picture, {400, 300}), 0xFF00FF00);
    EXPECT_EQ(at(picture, {250, 150}), 0xFF000000);
}

// A copy that two frames have not used is let go, and the frames after it go into the window again, so that a view
// whose copy no longer serves is not drawn into the target and copied into the window for nothing.
TEST(GlDevice, LetsACopyGoOnceTwoFramesHaveNotUsedIt)
{
    WindowDevice fixture;
    auto& [display, window, device] = fixture;
    const auto square = makeSquare(*device, 0.5f, 0.25f, 0xFF00FF00);
    const FRect view{200, 100, 600, 500};
    const auto drawView = [&] {
        device->setViewport(view);
        device->clearDepth();
        device->drawMesh(*square, {.modelView = k_identity, .projection = k_identity});
    };

    for (int frame = 0; frame < 2; ++frame) {
        device->beginFrame();
        drawView();
        device->keepViewport();
        device->present();
    }
    device->beginFrame();
    drawView();
    const std::uint64_t copy = device->keepViewport();
    ASSERT_NE(copy, 0u);
    device->present();

    for (const bool stillKept : {true, true, false}) {
        device->beginFrame();
        device->setViewport(view);
        EXPECT_EQ(device->isKept(copy), stillKept);
        drawView();
        const Picture picture = device->readPicture();
        EXPECT_EQ(at(picture, {400, 300}), 0xFF00FF00);
        if (!stillKept) {
            EXPECT_EQ(device->keepViewport(), 0u) << "The frame should have gone into the window";
        }
        device->present();
    }
}

// A frame whose 2D begins as the last one's did has that bottom put back from a copy: the pixels must be those that
// drawing it gives, in the window and in a multisampled picture, and a texture made anew under an old name is drawn.
TEST(GlDevice, PutsBackTheStillBottomOfThe2DAsDrawingItWould)
{
    for (const int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        WindowDevice fixture(samples ? makeOffscreenDevice(samples) : makeWindowDevice());
        DrawingDevice& device = *fixture.device;
        const std::vector<std::uint8_t> backdropPixels = noise({300, 200}, 1), panelPixels = noise({70, 50}, 2);
        auto backdrop = device.createTexture({.size = {300, 200}, .levels = {backdropPixels}});
        const auto panel = device.createTexture({.size = {70, 50}, .levels = {panelPixels}});
        ASSERT_TRUE(backdrop && panel);

        // Drawn larger and smaller than they are, so that every pixel is filtered; the lamp moves each frame.
        const auto draw = [&](int lamp, bool withBackdrop = true) {
            device.beginFrame();
            if (withBackdrop)
                device.drawTriangles(quad({0, 0}, {800, 600}), backdrop.get(), BlendMode::k_alpha);
            device.drawTriangles(quad({123.3f, 77.7f}, {170.1f, 110.2f}), panel.get(), BlendMode::k_alpha);
            device.drawTriangles(quad(toFloat({lamp, 40}), toFloat({lamp + 15, 55}), 0x80FFFF00), nullptr,
                                 BlendMode::k_alpha);
            Picture picture = device.readPicture();
            device.present();
            return picture;
        };
        const auto drawAfresh = [&](int lamp) {
            // The frame before shares no bottom with it, so that nothing is kept.
            draw(lamp, false);
            return draw(lamp);
        };

        draw(100);
        draw(200);
        const Picture fromCopy = draw(300);
        EXPECT_TRUE(fromCopy.pixels == drawAfresh(300).pixels);
        draw(400);

        // Deleted at the next frame, so that the new texture may take its name.
        backdrop.reset();
        device.beginFrame();
        device.present();
        std::vector<std::uint8_t> plain(300 * 200 * 4, 0xC0);
        for (std::size_t alpha = 3; alpha < plain.size(); alpha += 4)
            plain[alpha] = 0xFF;
        backdrop = device.createTexture({.size = {300, 200}, .levels = {plain}});
        const Picture anew = draw(500);
        EXPECT_EQ(at(anew, {600, 400}), 0xFFC0C0C0);
        EXPECT_TRUE(anew.pixels == drawAfresh(500).pixels);
    }
}
