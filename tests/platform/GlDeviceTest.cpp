#include "platform/HeadlessWindow.h"
#include "platform/Process.h"
#include "platform/SdlWindow.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlTarget.h"
#include "platform/gl/GlTexture.h"
#include "support/VirtualDisplay.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <thread>

using namespace platform;

namespace {

const std::string k_title = "Device under test";

/// Every device here is made with the driver's own checks, so that a test whose calls the driver finds at fault, or
/// doubts, fails.
class DriverChecks : public testing::Environment {
public:
    void SetUp() override { setenv("VALUVIO_GL_DEBUG", "1", 1); }
};
testing::Environment* const k_driverChecks = testing::AddGlobalTestEnvironment(new DriverChecks);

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

/// Each channel within a level of `rgb`, as the driver may round.
bool isNear(std::uint32_t pixel, std::array<int, 3> rgb)
{
    const std::array<int, 3> channels{static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                                      static_cast<int>(pixel & 0xFF)};
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (std::abs(channels[i] - rgb[i]) > 1)
            return false;
    return true;
}

/// A texture of 4 x 4 texels of one colour, given in the order of a texel's bytes.
std::unique_ptr<Texture> solidTexture(DrawingDevice& device, std::array<std::uint8_t, 4> bgra,
                                      TextureImage::Use use = TextureImage::k_picture)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), bgra.begin(), bgra.end());
    return device.createTexture({.size = {4, 4}, .use = use, .levels = {pixels}});
}

/// Draws a frame twice, first with its draws held and then with each read back as it goes, so that it goes out at
/// once, and gives the held frame, expecting the two the same. `draw` is told which frame it draws.
Picture heldFrameAsAtOnce(DrawingDevice& device, const std::function<void(bool atOnce)>& draw)
{
    const auto frame = [&](bool atOnce) {
        device.beginFrame();
        draw(atOnce);
        Picture picture = device.readPicture();
        device.present();
        return picture;
    };
    const Picture held = frame(false);
    const Picture atOnce = frame(true);
    EXPECT_EQ(held.size, atOnce.size);
    EXPECT_TRUE(held.pixels == atOnce.pixels);
    return held;
}

/// Ends a frame with `square` in the view that the frames of these tests share, and gives back what it showed.
Picture endWithView(DrawingDevice& device, const Mesh& square)
{
    device.setViewport({200, 100, 600, 500});
    device.clearDepth();
    device.drawMesh(square, {.modelView = k_identity, .projection = k_identity});
    Picture picture = device.readPicture();
    device.present();
    return picture;
}

/// A device open on a window of the picture's size, on a display of its own.
struct WindowDevice {
    explicit WindowDevice(FSize displaySize = {1024, 768}, bool withWindowManager = true)
        : display(displaySize, withWindowManager)
    {
        window.open(k_title, k_screenSize, WindowStyle::k_fixed);
        device->open(window);
    }

    const VirtualDisplay display;
    SdlWindow window;
    const std::unique_ptr<DrawingDevice> device = makeWindowDevice();
};

/// Offscreen, at the four samples a pixel that the robot draws with.
struct OffscreenDevice {
    OffscreenDevice()
    {
        window.open(k_title, k_screenSize, WindowStyle::k_fixed);
        device->open(window);
    }

    HeadlessWindow window;
    const std::unique_ptr<DrawingDevice> device = makeOffscreenDevice(4);
};

/// For what must hold on both: in a window, and offscreen at the samples that the robot draws with.
class EveryDevice : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam())
            m_offscreen.emplace();
        else
            m_window.emplace();
    }
    DrawingDevice& device() { return GetParam() ? *m_offscreen->device : *m_window->device; }

private:
    std::optional<WindowDevice> m_window;
    std::optional<OffscreenDevice> m_offscreen;
};

INSTANTIATE_TEST_SUITE_P(GlDevice, EveryDevice, testing::Bool(), [](const testing::TestParamInfo<bool>& param) {
    return param.param ? "OffscreenWithSamples" : "InAWindow";
});

} // namespace

// What the driver's checks tell of fails the frame as an error would, though the driver has no error to give, and only
// that frame.
TEST_P(EveryDevice, FailsTheFrameInWhichTheDriversChecksToldOfAFault)
{
    device().beginFrame();
    glDebugMessageInsert(GL_DEBUG_SOURCE_THIRD_PARTY, GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, 1, GL_DEBUG_SEVERITY_HIGH, -1,
                         "a read past the end of a buffer");
    try {
        device().present();
        ADD_FAILURE() << "the frame was shown";
    } catch (const std::runtime_error& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("a read past the end of a buffer"));
    }
    device().beginFrame();
    EXPECT_NO_THROW(device().present());
}

namespace {

// Draws 2D and, in a view, a nearer square before a farther one, until the window shows what the picture holds, and
// checks both: only the depth test keeps the farther square from covering the nearer.
void expectTheViewsDrawnWithTheirDepth(WindowDevice& fixture)
{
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

} // namespace

// A window that shows the picture pixel for pixel is drawn into directly, and must then have a depth buffer of its own
// and be what a copy of the picture reads.
TEST(GlDevice, DrawsStraightIntoAWindowThatShowsThePictureAsItIs)
{
    WindowDevice fixture;
    expectTheViewsDrawnWithTheirDepth(fixture);
}

// A display whose visuals have no depth buffer of 24 bits, as at 16-bit colour on many an older adapter, still opens
// the window, and the 3D gets its depth from a buffer of the device's own.
TEST(GlDevice, DrawsTheViewsWithTheirDepthOnADisplayWithoutDeepDepthBuffers)
{
    setenv("SDL_OPENGL_LIBRARY", VALUVIO_SHALLOW_DEPTH_GL, 1);
    std::optional<WindowDevice> fixture;
    try {
        fixture.emplace();
    } catch (const std::runtime_error& failure) {
        ADD_FAILURE() << failure.what();
    }
    unsetenv("SDL_OPENGL_LIBRARY");
    ASSERT_TRUE(fixture);
    expectTheViewsDrawnWithTheirDepth(*fixture);
}

// Wherever the window scales the picture, up or down, a pointer on a client pixel points at the picture's pixel that
// the pixel shows most of: a click on the last pixel drawn of a control's edge takes the control, and one on the next
// does not. Stripes three pixels wide, across and then down, make every client pixel lie on or by an edge.
TEST(GlDevice, APointerOnAScaledWindowPointsAtThePixelShownUnderIt)
{
    constexpr int k_stripe = 3;
    WindowDevice fixture({1300, 1000}, false);
    auto& [display, window, device] = fixture;
    const auto isWhite = [](int at) { return at / k_stripe % 2 == 1; };

    for (const FSize client :
         {FSize{1280, 960}, FSize{1080, 810}, FSize{1024, 768}, FSize{1000, 1000}, FSize{600, 450}}) {
        for (const bool across : {true, false}) {
            SCOPED_TRACE(fmt::format("{} x {}, stripes {}", client.width, client.height, across ? "across" : "down"));
            window.setClientSize(client);
            std::vector<FlatVertex> stripes;
            const int extent = across ? k_screenSize.width : k_screenSize.height;
            for (int from = k_stripe; from < extent; from += 2 * k_stripe) {
                const auto corner = [&](int along, int side) {
                    const FPointF point{static_cast<float>(along), static_cast<float>(side)};
                    return FlatVertex{across ? point : FPointF{point.y, point.x}, {}, 0xFFFFFFFF};
                };
                const int length = across ? k_screenSize.height : k_screenSize.width;
                const int to = from + k_stripe;
                stripes.insert(stripes.end(), {corner(from, 0), corner(to, 0), corner(to, length), corner(from, 0),
                                               corner(to, length), corner(from, length)});
            }
            std::optional<FRect> place;
            Picture screen;
            for (int attempt = 0; attempt < 100; ++attempt) {
                while (window.pollEvent()) {
                }
                device->beginFrame();
                device->drawTriangles(stripes, nullptr, BlendMode::k_alpha);
                device->present();
                place = display.findWindow(k_title);
                // It opened in the middle of the screen, and would grow past its edges.
                if (place && place->topLeft() != FPoint{}) {
                    display.moveWindow(k_title, {});
                    continue;
                }
                if (place && place->size() == client && window.clientSize() == client) {
                    // Shown once two frames show the same.
                    Picture before = std::exchange(screen, display.screenshot());
                    if (before.pixels == screen.pixels)
                        break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            ASSERT_TRUE(place);
            ASSERT_EQ(*place, FRect::at({}, client));

            const FRect view = window.viewport();
            int checked = 0, wrong = 0;
            for (int along = across ? view.left : view.top; along < (across ? view.right : view.bottom); ++along) {
                const FPoint pixel =
                    across ? FPoint{along, view.top + view.height() / 2} : FPoint{view.left + view.width() / 2, along};
                const int shown = static_cast<int>(at(screen, place->topLeft() + pixel) & 0xFF);
                // A pixel half one stripe and half the next shows neither.
                if (std::abs(2 * shown - 255) < 32)
                    continue;
                const FPoint pointed = window.toPicture(pixel);
                ++checked;
                if (isWhite(across ? pointed.x : pointed.y) != (shown > 127)) {
                    if (++wrong <= 3)
                        ADD_FAILURE() << "client " << along << " shows " << shown << " but points at "
                                      << (across ? pointed.x : pointed.y);
                }
            }
            EXPECT_GT(checked, (across ? view.width() : view.height()) / 2);
            EXPECT_EQ(wrong, 0);
        }
    }
}

// A frame that draws nothing shows black, whatever the frame before it showed.
TEST(GlDevice, ShowsAFrameThatDrawsNothingBlack)
{
    WindowDevice fixture;
    auto& [display, window, device] = fixture;
    const auto point = [](float x, float y) { return FlatVertex{{x, y}, {}, 0xFFFF0000}; };
    bool drawn = false, blank = false;
    for (int attempt = 0; attempt < 100 && !blank; ++attempt) {
        while (window.pollEvent()) {
        }
        const auto place = display.findWindow(k_title);
        const auto shown = [&] { return at(display.screenshot(), place->topLeft() + FPoint{90, 10}); };
        device->beginFrame();
        device->drawTriangles(std::array{point(0, 0), point(100, 0), point(100, 100)}, nullptr, BlendMode::k_alpha);
        device->present();
        if (place && place->size() == k_screenSize && shown() == 0xFFFF0000) {
            drawn = true;
            device->beginFrame();
            device->present();
            blank = shown() == 0xFF000000;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(blank);
}

// A window that another program destroys under the game asks to be closed, once, rather than ending the program on
// the next frame's error, so that the game ends as it does on a close, with its saves; and it closes without waiting
// for the server to say that it has gone from the screen, which the server never says of it. A frame whose calls fail
// in the driver meanwhile, as they may before the server's word of the loss has come in, is not told as a fault.
TEST(GlDevice, AWindowDestroyedUnderItAsksToBeClosed)
{
    const VirtualDisplay display({1024, 768});
    EXPECT_EXIT(
        {
            SdlWindow window;
            window.open(k_title, k_screenSize, WindowStyle::k_fullScreen);
            const std::unique_ptr<DrawingDevice> device = makeWindowDevice();
            device->open(window);
            display.destroyWindow(k_title);
            int requests = 0;
            for (int frame = 0; frame < 20; ++frame) {
                device->beginFrame();
                if (frame == 3)
                    glBindTexture(0xFFFF, 0); // Not a target: the driver notes an error, as the lost window's do.
                device->present();
                while (const auto event = window.pollEvent())
                    requests += event->kind == WindowEvent::k_closeRequested ? 1 : 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            device->close();
            window.close();
            std::exit(requests == 1 ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

// While the window is there, a frame whose calls fail in the driver is told as a fault as it ends.
TEST(GlDevice, AFrameWithAnErrorInTheDriverFailsAsItEnds)
{
    WindowDevice fixture;
    auto& [display, window, device] = fixture;
    device->beginFrame();
    glBindTexture(0xFFFF, 0);
    EXPECT_THROW(device->present(), std::runtime_error);
}

// A frame that goes into the window keeps its copy there too, in the window's own formats, and puts it back as it
// was: the same pixels, the right way up and in the right order of channels, and the depth, but in the parts spared.
TEST(GlDevice, KeepsACopyOfAViewThatWentIntoTheWindow)
{
    WindowDevice fixture;
    auto& [display, window, device] = fixture;
    const FRect view{200, 100, 600, 500};
    // Off the middle, so that a copy put back upside down cannot pass.
    const auto near = makeSquare(*device, 0.3f, 0.25f, 0xFF2080E0);
    const auto far = makeSquare(*device, 0.8f, 0.75f, 0xFFE04010);
    const auto drawMesh = [&](const Mesh& mesh, float x, float y) {
        const Matrix moved{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
        device->drawMesh(mesh, {.modelView = moved, .projection = k_identity});
    };

    device->beginFrame();
    device->setViewport(view);
    device->clearDepth();
    drawMesh(*near, 0.4f, 0.5f);
    const Picture drawn = device->readPicture();
    EXPECT_TRUE(device->canKeepViewport());
    const std::uint64_t copy = device->keepViewport();
    ASSERT_NE(copy, 0u);
    device->present();
    // As before a screen's pictures are decoded: what the window held goes, and the copy stays.
    device->releaseAside();

    device->beginFrame();
    device->setViewport(view);
    ASSERT_TRUE(device->isKept(copy));
    device->restoreViewport(copy, {});
    // The copy's depth keeps the farther square behind the nearer one.
    drawMesh(*far, 0, 0);
    const Picture restored = device->readPicture();
    device->present();
    for (int y = view.top; y < view.bottom; y += 7) {
        for (int x = view.left; x < view.right; x += 7) {
            if (at(drawn, {x, y}) != 0xFF000000) {
                ASSERT_EQ(at(restored, {x, y}), at(drawn, {x, y})) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(at(restored, {480, 200}), 0xFF2080E0);
    EXPECT_EQ(at(restored, {400, 300}), 0xFFE04010);

    // The parts spared stay as the frame left them, and the copy goes back all round and between them.
    device->beginFrame();
    device->setViewport(view);
    ASSERT_TRUE(device->isKept(copy));
    const std::array spared{FRect{430, 150, 470, 240}, FRect{490, 170, 530, 200}};
    device->restoreViewport(copy, spared);
    const Picture around = device->readPicture();
    device->present();
    for (const FPoint black : {FPoint{450, 200}, FPoint{510, 185}, FPoint{250, 450}})
        EXPECT_EQ(at(around, black), 0xFF000000) << black.x << ", " << black.y;
    for (const FPoint blue :
         {FPoint{425, 200}, FPoint{480, 200}, FPoint{510, 165}, FPoint{510, 205}, FPoint{535, 185}, FPoint{450, 250}})
        EXPECT_EQ(at(around, blue), 0xFF2080E0) << blue.x << ", " << blue.y;
}

// A copy that two frames have not used is let go, so that where the copies go between targets, a view whose copy no
// longer serves is not drawn into the target and copied into the window for nothing.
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
        device->present();
    }
}

// The 2D under a mesh that stays the same but for a small part comes from a copy of the frames before, with only the
// tiles that changed drawn again, or the copy drawn again whole where much changed; each frame must show what it would
// have shown drawn whole. The frame drawn whole
// for the comparison is read before its mesh, which leaves it no copy to come from.
TEST(GlDevice, DrawsThe2DUnderAMeshAgainOnlyWhereItChangedAndShowsTheSamePixels)
{
    WindowDevice fixture;
    auto& [display, window, device] = fixture;
    const auto square = makeSquare(*device, 0.5f, 0.25f, 0xFF00FF00);
    // Clear, translucent and opaque parts, filtered as they are drawn larger.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90,
                                         static_cast<std::uint8_t>(x < 16   ? 0
                                                                   : x < 48 ? (x + y) * 2
                                                                            : 255)});
    const auto texture = device->createTexture({.size = {64, 64}, .levels = {pixels}});
    ASSERT_TRUE(texture);

    const auto quad = [](FPointF low, FPointF high, std::uint32_t color) {
        const auto corner = [&](float x, float y, float u, float v) { return FlatVertex{{x, y}, {u, v}, color}; };
        return std::array{corner(low.x, low.y, 0, 0), corner(high.x, low.y, 1, 0),  corner(high.x, high.y, 1, 1),
                          corner(low.x, low.y, 0, 0), corner(high.x, high.y, 1, 1), corner(low.x, high.y, 0, 1)};
    };
    const auto drawFrame = [&](int frame, bool whole) {
        device->beginFrame();
        device->drawTriangles(quad({13, 7}, {713, 531}, 0xFFFFFFFF), texture.get(), BlendMode::k_alpha);
        // A bulb that glows and, later, moves.
        const float x = frame < 4 ? 40 : 300;
        device->drawTriangles(quad({x, 50}, {x + 9, 61}, 0x40FFFFFF + 0x20000000u * frame), nullptr,
                              BlendMode::k_alpha);
        // Two panels, each under a third of the picture, that change together, more than a third of its tiles.
        for (const float left : {0.f, 400.f})
            device->drawTriangles(quad({left, 300}, {left + 400, 600}, frame < 6 ? 0x6020A040 : 0x60A04020), nullptr,
                                  BlendMode::k_alpha);
        // A dimming, which fades in the middle frames and then stays, when the copy takes it in.
        const std::uint32_t dimming = frame == 2 || frame == 3 ? 0x80020A12 + 0x10000000u * frame : 0xB2020A12;
        device->drawTriangles(quad({0, 0}, {800, 600}, dimming), nullptr, BlendMode::k_alpha);
        device->drawTriangles(quad({600, 520}, {640, 560}, 0xFF8040C0), nullptr, BlendMode::k_alpha);
        if (whole)
            device->readPicture();
        return endWithView(*device, *square);
    };

    for (int frame = 0; frame < 8; ++frame) {
        const Picture fromCopy = drawFrame(frame, false);
        const Picture whole = drawFrame(frame, true);
        ASSERT_EQ(fromCopy.size, whole.size);
        int differing = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i)
            differing += (fromCopy.pixels[i] & 0xFFFFFF) != (whole.pixels[i] & 0xFFFFFF);
        EXPECT_EQ(differing, 0) << "frame " << frame;
        EXPECT_EQ(at(fromCopy, {400, 300}), 0xFF00FF00);
    }
}

// Each triangle of one colour takes it from one corner, and one whose corners differ, drawn between two such, mixes
// them; a texture is multiplied by either tint.
TEST(GlDevice, MixesTheColoursOfCornersOnlyWhereTheyDiffer)
{
    WindowDevice fixture;
    auto& device = fixture.device;
    const std::vector<std::uint8_t> white(4 * 4 * 4, 0xFF);
    const auto texture = device->createTexture({.size = {4, 4}, .levels = {white}});
    ASSERT_TRUE(texture);

    const auto triangle = [](float x, std::array<std::uint32_t, 3> colors, float y = 0) {
        return std::array{FlatVertex{{x, y}, {0, 0}, colors[0]}, FlatVertex{{x + 200, y}, {1, 0}, colors[1]},
                          FlatVertex{{x, y + 200}, {0, 1}, colors[2]}};
    };
    constexpr std::uint32_t k_red = 0xFFFF0000, k_green = 0xFF00FF00, k_blue = 0xFF0000FF, k_white = 0xFFFFFFFF;
    device->beginFrame();
    for (const Texture* image : std::array<const Texture*, 2>{nullptr, texture.get()}) {
        const float x = image ? 400 : 0;
        device->drawTriangles(triangle(x, {k_red, k_red, k_red}), image, BlendMode::k_alpha);
        device->drawTriangles(triangle(x + 100, {k_red, k_green, k_blue}), image, BlendMode::k_alpha);
        device->drawTriangles(triangle(x + 200, {k_blue, k_blue, k_blue}), image, BlendMode::k_alpha);
        // White corners too.
        device->drawTriangles(triangle(x, {k_white, k_red, k_white}, 300), image, BlendMode::k_alpha);
        // Only the last corner differs.
        device->drawTriangles(triangle(x + 200, {k_red, k_red, k_blue}, 300), image, BlendMode::k_alpha);
    }
    const Picture picture = device->readPicture();
    device->present();

    for (const int x : {0, 400}) {
        EXPECT_EQ(at(picture, {x + 10, 10}), k_red);
        EXPECT_EQ(at(picture, {x + 210, 10}), k_blue);
        // Within the mixed triangle, away from the others.
        const std::uint32_t mixed = at(picture, {x + 150, 20});
        for (const std::uint32_t corner : {k_red, k_green, k_blue})
            EXPECT_NE(mixed, corner) << x;
        EXPECT_GT(mixed & 0xFF00, 0u) << x;
        const std::uint32_t reddened = at(picture, {x + 100, 320});
        EXPECT_EQ(reddened & 0xFF0000, 0xFF0000u) << x;
        EXPECT_NE(reddened, k_white) << x;
        EXPECT_NE(reddened, k_red) << x;
        const std::uint32_t nearFirst = at(picture, {x + 205, 305}), nearLast = at(picture, {x + 205, 490});
        EXPECT_GT(nearFirst >> 16 & 0xFF, nearFirst & 0xFF) << x;
        EXPECT_GT(nearLast & 0xFF, nearLast >> 16 & 0xFF) << x;
    }
}

// A picture drawn pixel for pixel but half a texel along has each pixel fall between two texels, which filtering mixes
// evenly: lying on whole pixels does not make it one to be drawn texel for texel.
TEST(GlDevice, FiltersAPictureHalfATexelAlongThoughItLiesOnWholePixels)
{
    WindowDevice fixture;
    auto& device = fixture.device;
    constexpr int k_side = 128;
    std::vector<std::uint8_t> stripes;
    for (int y = 0; y < k_side; ++y)
        for (int x = 0; x < k_side; ++x) {
            const std::uint8_t level = x % 2 ? 255 : 0;
            stripes.insert(stripes.end(), {level, level, level, 255});
        }
    const auto texture = device->createTexture({.size = {k_side, k_side}, .levels = {stripes}});
    ASSERT_TRUE(texture);
    const auto corner = [](float x, float y) {
        return FlatVertex{{x * k_side, y * k_side}, {x + 0.5f / k_side, y}, 0xFFFFFFFF};
    };
    device->beginFrame();
    device->drawTriangles(
        std::array{corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 0), corner(1, 1), corner(0, 1)}, texture.get(),
        BlendMode::k_alpha);
    const Picture picture = device->readPicture();
    device->present();
    for (const int x : {10, 11, 64, 65})
        EXPECT_TRUE(isNear(at(picture, {x, 40}), {128, 128, 128})) << x;
}

// A view's meshes are left out of the tiles that an opaque 2D drawn later covers whole, and a mesh drawn into the view
// after that 2D still meets the view's own depth there: in front of it where it is nearer, hidden where it is not, and
// in a view drawn over it, that view's depth. A dimming under the first view is left out there too, and the picture
// under it is not. The frame drawn whole for the comparison is read after each view's meshes, which leaves nothing to
// be left out.
namespace {

void expectViewsLeftOutUnderOpaque2D(DrawingDevice& device)
{
    const auto stage = makeSquare(device, 1, 0.6f, 0xFF2040C0);
    const auto behind = makeSquare(device, 0.9f, 0.8f, 0xFFE0E020);
    const auto before = makeSquare(device, 0.5f, 0.4f, 0xFF20C040);
    const auto inset = makeSquare(device, 1, 0.2f, 0xFF802080);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 90, 255});
    const auto ramp = device.createTexture({.size = {16, 16}, .levels = {pixels}});
    ASSERT_TRUE(ramp);
    const auto quad = [](FPointF low, FPointF high, std::uint32_t color) {
        const auto corner = [&](float x, float y, float u, float v) { return FlatVertex{{x, y}, {u, v}, color}; };
        return std::array{corner(low.x, low.y, 0, 0), corner(high.x, low.y, 1, 0),  corner(high.x, high.y, 1, 1),
                          corner(low.x, low.y, 0, 0), corner(high.x, high.y, 1, 1), corner(low.x, high.y, 0, 1)};
    };
    const auto drawFrame = [&](bool whole) {
        const auto drawView = [&](const FRect& view, const Mesh& mesh) {
            device.setViewport(view);
            device.clearDepth();
            device.drawMesh(mesh, {.modelView = k_identity, .projection = k_identity});
            if (whole)
                device.readPicture();
        };
        device.beginFrame();
        // A picture drawn larger, and a dimming over it, with edges between pixels.
        device.drawTriangles(quad({13, 7}, {713, 531}, 0xFFFFFFFF), ramp.get(), BlendMode::k_alpha);
        device.drawTriangles(quad({0.5f, 0.25f}, {799.5f, 590.75f}, 0x80020A12), nullptr, BlendMode::k_alpha);
        // Pictures under the opaque 2D to come: one wholly, one reaching the pixel past its edge.
        device.drawTriangles(quad({170.5f, 160.25f}, {300, 320}, 0xFFFFFFFF), ramp.get(), BlendMode::k_alpha);
        device.drawTriangles(quad({149.5f, 200}, {190, 260}, 0xC0FFFFFF), ramp.get(), BlendMode::k_alpha);
        drawView({200, 100, 600, 500}, *stage);
        // Opaque, off the tiles' edges, with a band that meets it below and a piece inside it, whose parts join, and a
        // narrower band below that, whose part must not; and translucent.
        device.drawTriangles(quad({150, 150}, {455.5f, 333}, 0xFFC02010), nullptr, BlendMode::k_alpha);
        device.drawTriangles(quad({150, 333}, {455.5f, 352}, 0xFFC02010), nullptr, BlendMode::k_alpha);
        device.drawTriangles(quad({410, 160}, {440.5f, 190}, 0xFF3060F0), nullptr, BlendMode::k_alpha);
        // One whose left edge crosses its first column, which it does not hide whole.
        device.drawTriangles(quad({530.25f, 120}, {600, 260}, 0xFFC02010), nullptr, BlendMode::k_alpha);
        device.drawTriangles(quad({300, 352}, {520, 372}, 0xFFC02010), nullptr, BlendMode::k_alpha);
        device.drawTriangles(quad({300, 380}, {560, 470}, 0x80FFFFFF), nullptr, BlendMode::k_alpha);
        // A view over part of the stage, and a 2D over both.
        drawView({380, 240, 440, 300}, *inset);
        device.drawTriangles(quad({320, 400}, {520, 480}, 0xFF10A0A0), nullptr, BlendMode::k_alpha);
        device.setViewport({200, 100, 600, 500});
        for (const Mesh* mesh : {behind.get(), before.get()})
            device.drawMesh(*mesh, {.modelView = k_identity, .projection = k_identity});
        const Picture picture = device.readPicture();
        device.present();
        return picture;
    };

    for (int frame = 0; frame < 2; ++frame) {
        const Picture cut = drawFrame(false);
        const Picture whole = drawFrame(true);
        ASSERT_EQ(cut.size, whole.size);
        int differing = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i)
            differing += (cut.pixels[i] & 0xFFFFFF) != (whole.pixels[i] & 0xFFFFFF);
        EXPECT_EQ(differing, 0) << "frame " << frame;
        EXPECT_EQ(at(cut, {160, 200}), 0xFFC02010); // the opaque 2D over the dimming
        EXPECT_EQ(at(cut, {250, 200}), 0xFFC02010); // under the 2D, with the stage in front of the mesh behind it
        EXPECT_EQ(at(cut, {350, 250}), 0xFF20C040); // the nearer mesh over the 2D
        EXPECT_EQ(at(cut, {350, 345}), 0xFF20C040); // and over the band below it
        EXPECT_EQ(at(cut, {420, 175}), 0xFF3060F0); // the piece inside, with the stage in front of the mesh behind it
        EXPECT_EQ(at(cut, {220, 450}), 0xFF2040C0); // the stage, clear of the 2D
        EXPECT_EQ(at(cut, {450, 450}), 0xFF10A0A0); // the last 2D, with the stage in front of the mesh behind it
        EXPECT_EQ(at(cut, {410, 270}), 0xFF802080); // the view over the stage, in front of the nearer mesh
    }
}

} // namespace

TEST_P(EveryDevice, LeavesViewsOutUnderOpaque2DAndGivesLaterMeshesTheirDepth)
{
    expectViewsLeftOutUnderOpaque2D(device());
}

// A frame's clear waits until something draws, and a copy put back over the whole picture takes the place of all that
// came before it, the view's clear of depth and a 2D under the view among them: that frame must show what the same
// frame drawn at once shows, the copy's depth holding what it covers, and round a copy of a smaller view, the clear and
// that 2D must still show. A white frame comes before each, so that a clear left out shows.
namespace {

void expectCopiesPutBackOverNoClear(DrawingDevice& device)
{
    const auto stage = makeSquare(device, 0.7f, 0.6f, 0xFF2040C0);
    const auto behind = makeSquare(device, 0.9f, 0.8f, 0xFFE0E020);
    const auto before = makeSquare(device, 0.3f, 0.2f, 0xFF20C040);
    const auto quad = [](FPointF low, FPointF high, std::uint32_t color) {
        const auto corner = [&](float x, float y) { return FlatVertex{{x, y}, {}, color}; };
        return std::array{corner(low.x, low.y), corner(high.x, low.y),  corner(high.x, high.y),
                          corner(low.x, low.y), corner(high.x, high.y), corner(low.x, high.y)};
    };
    const auto drawMesh = [&](const Mesh& mesh) {
        device.drawMesh(mesh, {.modelView = k_identity, .projection = k_identity});
    };
    const auto drawWhite = [&] {
        device.beginFrame();
        device.drawTriangles(quad({0, 0}, {800, 600}, 0xFFFFFFFF), nullptr, BlendMode::k_alpha);
        device.present();
    };
    const auto drawUnder = [&] {
        device.drawTriangles(quad({10, 10}, {60, 60}, 0xFFC02010), nullptr, BlendMode::k_alpha);
    };
    const auto drawFrame = [&](const FRect& view, std::uint64_t copy) {
        drawWhite();
        device.beginFrame();
        drawUnder();
        device.setViewport(view);
        device.clearDepth();
        if (copy != 0) {
            EXPECT_TRUE(device.isKept(copy));
            device.restoreViewport(copy, {});
        } else {
            drawMesh(*stage);
        }
        drawMesh(*behind);
        drawMesh(*before);
        device.drawTriangles(quad({0.5f, 0.25f}, {799.5f, 590.75f}, 0x80020A12), nullptr, BlendMode::k_alpha);
        const Picture picture = device.readPicture();
        device.present();
        return picture;
    };
    const auto keepStage = [&](const FRect& view) {
        drawWhite();
        device.beginFrame();
        drawUnder();
        device.setViewport(view);
        device.clearDepth();
        drawMesh(*stage);
        const std::uint64_t copy = device.keepViewport();
        device.present();
        return copy;
    };

    for (const FRect view : {FRect{0, 0, 800, 600}, FRect{200, 100, 600, 500}}) {
        const std::uint64_t copy = keepStage(view);
        ASSERT_NE(copy, 0u);
        const Picture restored = drawFrame(view, copy);
        const Picture drawn = drawFrame(view, 0);
        ASSERT_EQ(restored.size, drawn.size);
        int differing = 0;
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
            differing += (restored.pixels[i] & 0xFFFFFF) != (drawn.pixels[i] & 0xFFFFFF);
        EXPECT_EQ(differing, 0) << view.left;
        // The clear round the stage and the 2D under it, dimmed, and the stage in front of the larger square behind it.
        EXPECT_LT(at(drawn, {5, 5}) & 0xFFFFFF, 0x202020u) << view.left;
        EXPECT_GT((at(drawn, {30, 30}) >> 16) & 0xFF, 0x40u) << view.left;
        const std::uint32_t stageDimmed = at(drawn, {300, 200});
        EXPECT_GT(stageDimmed & 0xFF, (stageDimmed >> 16) & 0xFF) << view.left;
    }
}

} // namespace

TEST_P(EveryDevice, PutsACopyBackOverTheWholePictureInPlaceOfTheClear)
{
    expectCopiesPutBackOverNoClear(device());
}

// A view that reaches past the picture's edge, as one does while it slides in, shows what lies on the picture of the
// scene that a whole view would show there: it is neither squeezed to fit nor moved. Its copy goes back where it was
// taken, and meshes cut to a part of it that reaches past the edge too are drawn in that part only.
TEST_P(EveryDevice, AViewPastThePicturesEdgeShowsItsPartInPlace)
{
    DrawingDevice& device = this->device();
    const auto square = makeSquare(device, 0.5f, 0.5f, 0xFF2080E0);
    const auto drawView = [&](const FRect& view, const FRect& clip) {
        device.beginFrame();
        device.setViewport(view);
        device.clipMeshes(clip);
        device.clearDepth();
        device.drawMesh(*square, {.modelView = k_identity, .projection = k_identity});
        return device.readPicture();
    };
    const FRect k_shifted{-100, 100, 300, 300};
    const Picture whole = drawView({0, 100, 400, 300}, {});
    device.present();
    const Picture past = drawView(k_shifted, {});
    const auto differing = [](const Picture& seen, const std::function<std::uint32_t(int x, int y)>& expected) {
        int count = 0;
        for (int y = 0; y < seen.size.height; ++y)
            for (int x = 0; x < seen.size.width; ++x)
                count += (seen.at(x, y) & 0xFFFFFF) != (expected(x, y) & 0xFFFFFF);
        return count;
    };
    // The square covers the middle half of the view, from 0 to 200 across and 150 to 250 down.
    EXPECT_EQ(at(past, {100, 200}), 0xFF2080E0);
    EXPECT_EQ(at(past, {201, 200}), 0xFF000000);
    EXPECT_EQ(differing(past, [&](int x, int y) { return x + 100 < 800 ? whole.at(x + 100, y) : 0; }), 0);

    ASSERT_TRUE(device.canKeepViewport());
    const std::uint64_t copy = device.keepViewport();
    ASSERT_NE(copy, 0u);
    device.present();
    device.beginFrame();
    device.setViewport(k_shifted);
    ASSERT_TRUE(device.isKept(copy));
    device.restoreViewport(copy, {});
    EXPECT_EQ(differing(device.readPicture(), [&](int x, int y) { return past.at(x, y); }), 0);
    device.present();

    const FRect k_cut{-50, 150, 100, 250};
    const Picture cut = drawView(k_shifted, k_cut);
    device.present();
    EXPECT_EQ(differing(cut, [&](int x, int y) { return k_cut.contains({x, y}) ? past.at(x, y) : 0; }), 0);
}

// Meshes cut to a part of the picture leave the rest of it as the frame drew it, in the picture read, when nothing
// after them lifts the cut: not as an earlier frame left it.
TEST_P(EveryDevice, APictureWhoseLastMeshesWereCutIsReadWhole)
{
    DrawingDevice& device = this->device();
    const auto square = makeSquare(device, 0.5f, 0.5f, 0xFF2080E0);
    const auto drawFrame = [&](const FRect& cut) {
        device.beginFrame();
        device.setViewport({0, 100, 400, 300});
        device.clipMeshes(cut);
        device.clearDepth();
        device.drawMesh(*square, {.modelView = k_identity, .projection = k_identity});
        const Picture picture = device.readPicture();
        device.present();
        return picture;
    };
    EXPECT_EQ(at(drawFrame({}), {250, 200}), 0xFF2080E0);
    const Picture cut = drawFrame({50, 150, 200, 250});
    EXPECT_EQ(at(cut, {150, 200}), 0xFF2080E0);
    EXPECT_EQ(at(cut, {250, 200}), 0xFF000000);
}

// A mesh whose vertices change after it was drawn, as a skinned figure's do between two views, was drawn with the old
// ones, though its draw may still be held.
TEST(GlDevice, DrawsAMeshWithTheVerticesThatItHadWhenItWasDrawn)
{
    WindowDevice fixture;
    auto& [display, window, device] = fixture;
    const auto mesh = device->createStreamingMesh(12);
    ASSERT_TRUE(mesh);
    const auto square = [](float left, std::uint32_t color) {
        const auto corner = [&](float x, float y) { return MeshVertex{.position = {x, y, 0.5f}, .color = color}; };
        const MeshVertex a = corner(left, -0.2f), b = corner(left + 0.4f, -0.2f), c = corner(left + 0.4f, 0.2f),
                         d = corner(left, 0.2f);
        return std::array{a, b, c, a, c, d, a, c, b, a, d, c};
    };

    device->beginFrame();
    device->setViewport({200, 100, 600, 500});
    device->clearDepth();
    for (const auto& [left, color] : {std::pair{-0.8f, 0xFF2040C0u}, {0.4f, 0xFF20C040u}}) {
        mesh->rewrite(square(left, color));
        device->drawMesh(*mesh, {.modelView = k_identity, .projection = k_identity});
    }
    const Picture picture = device->readPicture();
    device->present();
    EXPECT_EQ(at(picture, {280, 300}), 0xFF2040C0);
    EXPECT_EQ(at(picture, {520, 300}), 0xFF20C040);
}

// Moved in the storage that it has, as a skinned figure's meshes are, a mesh takes its new positions and normals and
// keeps its colours, and a draw of it from before, which may still be held, shows it where it was. It is moved twice,
// and drawn lit after each move: its first move remakes its storage for vertices that change, and the second writes
// into that storage.
TEST_P(EveryDevice, MovesAMeshInPlaceAndKeepsTheRestOfItsVertices)
{
    DrawingDevice& device = this->device();
    const auto corner = [](float x, float y) { return MeshVertex{.position = {x, y, 0.5f}, .color = 0xFF2040C0}; };
    const std::array vertices{corner(-0.8f, -0.2f), corner(-0.4f, -0.2f), corner(-0.4f, 0.2f), corner(-0.8f, 0.2f)};
    const std::array<std::uint16_t, 12> indices{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    const auto mesh = device.createMesh(vertices, indices);
    ASSERT_TRUE(mesh);

    device.beginFrame();
    device.setViewport({200, 100, 600, 500});
    device.clearDepth();
    device.drawMesh(*mesh, {.modelView = k_identity, .projection = k_identity});
    // Lit, each draw shows the normals written too: those the mesh was made with are nothing, which no light reaches.
    const auto moveAndDraw = [&](float shift, const Light& light) {
        mesh->rewritePositions([&](std::span<MeshVertex> moved) {
            ASSERT_EQ(moved.size(), vertices.size());
            for (std::size_t i = 0; i < moved.size(); ++i) {
                const auto [x, y, z] = vertices[i].position;
                moved[i].position = {x + shift, y, z};
                moved[i].normal = {0, 0, -1};
            }
        });
        device.drawMesh(*mesh, {.modelView = k_identity, .projection = k_identity, .light = &light});
    };
    moveAndDraw(0.6f, {.diffuse = {1, 0.5f, 1}});
    moveAndDraw(1.2f, {.diffuse = {0.5f, 1, 1}});
    const Picture picture = device.readPicture();
    device.present();
    EXPECT_EQ(at(picture, {280, 300}), 0xFF2040C0);
    EXPECT_TRUE(isNear(at(picture, {400, 300}), {0x20, 0x20, 0xC0})) << std::hex << at(picture, {400, 300});
    EXPECT_TRUE(isNear(at(picture, {520, 300}), {0x10, 0x40, 0xC0})) << std::hex << at(picture, {520, 300});
    for (const int x : {340, 460})
        EXPECT_EQ(at(picture, {x, 300}), 0xFF000000) << x;
}

// A held draw keeps its light and texture as they were when it was asked for, though the caller's light changes and
// the next draw binds another texture: the frame is the same as one whose draws went out at once.
TEST(GlDevice, AHeldDrawKeepsItsLightAndTexture)
{
    WindowDevice fixture;
    auto& device = fixture.device;
    const auto warm = solidTexture(*device, {40, 160, 230, 255});
    const auto cold = solidTexture(*device, {220, 120, 40, 255});
    ASSERT_TRUE(warm && cold);
    const auto corner = [](float x, float y) {
        return MeshVertex{.position = {x, y, 0.5f}, .normal = {0, 0, -1}, .uv = {(x + 1) / 2, (y + 1) / 2}};
    };
    const std::array vertices{corner(-0.3f, -0.3f), corner(0.3f, -0.3f), corner(0.3f, 0.3f), corner(-0.3f, 0.3f)};
    const std::array<std::uint16_t, 12> indices{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    const auto square = device->createMesh(vertices, indices);

    const Picture held = heldFrameAsAtOnce(*device, [&](bool atOnce) {
        Light light{.diffuse = {0.9f, 0.5f, 0.3f}};
        device->setViewport({0, 0, 800, 600});
        device->clearDepth();
        for (const auto& [shift, texture] : {std::pair{-0.5f, warm.get()}, {0.5f, cold.get()}}) {
            Matrix moved = k_identity;
            moved[12] = shift;
            device->drawMesh(*square,
                             {.modelView = moved, .projection = k_identity, .texture = texture, .light = &light});
            if (atOnce)
                device->readPicture();
            light.diffuse = {0.2f, 0.6f, 1.0f};
        }
    });
    EXPECT_NE(at(held, {300, 300}), at(held, {500, 300})); // each square its own light and texture
    EXPECT_NE(at(held, {300, 300}), at(held, {100, 100})); // and drawn at all
}

// A texture of one texel is sampled as the nearest texel, more cheaply: a lit mesh whose corners differ in colour and
// whose texture coordinates run past its edges must show the same pixels with it as with a larger texture of that
// colour, which is mixed from four texels of two levels.
TEST(GlDevice, ATextureOfOneTexelShowsAsALargerOneOfItsColour)
{
    WindowDevice fixture;
    auto& device = fixture.device;
    const std::array<std::uint8_t, 4> bgra{40, 160, 230, 255};
    const auto single = device->createTexture({.size = {1, 1}, .use = TextureImage::k_surface, .levels = {bgra}});
    const auto larger = solidTexture(*device, bgra, TextureImage::k_surface);
    ASSERT_TRUE(single && larger);
    const auto corner = [](float x, float y, std::uint32_t color) {
        return MeshVertex{
            .position = {x, y, 0.5f}, .normal = {x, y, -1}, .uv = {x * 7 - 1.3f, y * 5 + 2.7f}, .color = color};
    };
    const std::array vertices{corner(-0.3f, -0.4f, 0xFFFFFFFF), corner(0.3f, -0.4f, 0xFF8040C0),
                              corner(0.3f, 0.4f, 0xFF20E060), corner(-0.3f, 0.4f, 0xFFC0C0C0)};
    const std::array<std::uint16_t, 12> indices{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    const auto square = device->createMesh(vertices, indices);
    const Light light{.kind = Light::k_point,
                      .position = {0.2f, 0.3f, -0.5f},
                      .ambient = {0.1f, 0.1f, 0.1f},
                      .diffuse = {0.9f, 0.7f, 0.5f},
                      .range = 10,
                      .attenuation = 1.5f};

    const auto frameWith = [&](const Texture& texture) {
        device->beginFrame();
        device->setViewport({0, 0, 800, 600});
        device->clearDepth();
        device->drawMesh(*square,
                         {.modelView = k_identity, .projection = k_identity, .texture = &texture, .light = &light});
        const Picture picture = device->readPicture();
        device->present();
        return picture;
    };
    const Picture withSingle = frameWith(*single), withLarger = frameWith(*larger);
    std::set<std::uint32_t> shades;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            ASSERT_EQ(at(withSingle, {x, y}), at(withLarger, {x, y})) << x << ", " << y;
            shades.insert(at(withSingle, {x, y}));
        }
    EXPECT_GT(shades.size(), 1000u); // drawn, and in many shades
}

// A run of held draws sets for each only the state in which it differs from the draw before, and each program keeps the
// uniforms that it was last given: each draw must still show as it does drawn on its own, in the colours of its texture
// under its light. Neighbours differ in their texture, light, clip, blending and program; the fifth goes back to the
// first's state after draws of others, and the last lies behind the first, which must hide it but where it peeks out.
TEST_P(EveryDevice, EachDrawOfAHeldRunShowsItsOwnState)
{
    DrawingDevice& device = this->device();
    const auto warm = solidTexture(device, {40, 160, 230, 255}, TextureImage::k_surface);
    const auto cold = solidTexture(device, {220, 120, 40, 255}, TextureImage::k_surface);
    ASSERT_TRUE(warm && cold);
    const auto corner = [](float x, float y) {
        return MeshVertex{.position = {x, y, 0.5f}, .normal = {0, 0, -1}, .uv = {x + 0.5f, y + 0.5f}};
    };
    const std::array vertices{corner(-0.15f, -0.15f), corner(0.15f, -0.15f), corner(0.15f, 0.15f),
                              corner(-0.15f, 0.15f)};
    const std::array<std::uint16_t, 12> indices{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    const auto square = device.createMesh(vertices, indices);
    const Light first{.diffuse = {0.9f, 0.5f, 0.3f}};
    const Light second{.diffuse = {0.2f, 0.6f, 1.0f}};
    struct Draw {
        int column;
        const Texture* texture;
        const Light* light;
        BlendMode blend = BlendMode::k_alpha;
        float alpha = 1; ///< Under 1, blended; over textures of a surface, opaque otherwise.
        bool clipped = false;
        float up = 0, back = 0;
    };
    const std::array draws{Draw{0, warm.get(), &first},
                           Draw{1, cold.get(), &second, BlendMode::k_alpha, 1, true},
                           Draw{2, warm.get(), &first, BlendMode::k_alpha, 0.5f},
                           Draw{3, cold.get(), nullptr, BlendMode::k_additive},
                           Draw{4, warm.get(), &first},
                           Draw{0, cold.get(), &second, BlendMode::k_alpha, 1, false, 0.2f, 0.3f}};

    const Picture held = heldFrameAsAtOnce(device, [&](bool atOnce) {
        device.setViewport({0, 0, 800, 600});
        device.clearDepth();
        for (const Draw& draw : draws) {
            Matrix moved = k_identity;
            moved[12] = -0.8f + 0.4f * static_cast<float>(draw.column);
            moved[13] = draw.up;
            moved[14] = draw.back;
            // The clip takes the top half of its square.
            const int middle = 400 + static_cast<int>(moved[12] * 400);
            device.clipMeshes(draw.clipped ? FRect{middle - 100, 200, middle + 100, 300} : FRect{});
            device.drawMesh(*square, {.modelView = moved,
                                      .projection = k_identity,
                                      .texture = draw.texture,
                                      .blend = draw.blend,
                                      .light = draw.light,
                                      .diffuse = {1, 1, 1, draw.alpha}});
            if (atOnce)
                device.readPicture();
        }
        device.clipMeshes({});
    });
    // The texture's colour times the light's, straight on; half of it over black where half is blended; the texture's
    // own where there is no light.
    const auto middleOf = [](int column) { return FPoint{80 + 160 * column, 300}; };
    const std::array<std::array<int, 3>, 5> expected{
        {{207, 80, 12}, {8, 72, 220}, {104, 40, 6}, {40, 120, 220}, {207, 80, 12}}};
    for (int column = 0; column < 5; ++column)
        EXPECT_TRUE(isNear(at(held, middleOf(column) + FPoint{0, -20}), expected[column]))
            << column << ": " << std::hex << at(held, middleOf(column) + FPoint{0, -20});
    EXPECT_EQ(at(held, middleOf(1) + FPoint{0, 20}), 0xFF000000);
    // The one behind shows above the first, and not through it.
    EXPECT_TRUE(isNear(at(held, middleOf(0) + FPoint{0, -75}), {8, 72, 220}))
        << std::hex << at(held, middleOf(0) + FPoint{0, -75});
    EXPECT_TRUE(isNear(at(held, middleOf(0) + FPoint{0, 20}), expected[0]));
}

namespace {

/// The framebuffers that the driver is asked to delete, on the way to its own function.
std::vector<GLuint> deletedFramebuffers;
PFNGLDELETEFRAMEBUFFERSPROC driversDeleteFramebuffers = nullptr;

void GLAPIENTRY noteDeletedFramebuffers(GLsizei count, const GLuint* names)
{
    deletedFramebuffers.insert(deletedFramebuffers.end(), names, names + count);
    driversDeleteFramebuffers(count, names);
}

} // namespace

TEST(GlTarget, DeletesEachOfItsFramebuffersOnceEvenWhenRefused)
{
    const OffscreenDevice offscreen;
    // Noted while the test lasts, even one that fails.
    const struct Noted {
        Noted()
        {
            // The first call has the library find the driver's function, which the note then passes on to.
            glDeleteFramebuffers(0, nullptr);
            driversDeleteFramebuffers = glDeleteFramebuffers;
            glDeleteFramebuffers = noteDeletedFramebuffers;
        }
        ~Noted() { glDeleteFramebuffers = driversDeleteFramebuffers; }
    } noted;
    const struct {
        std::string what;
        std::function<void(std::optional<GlTarget>&)> make;
        std::size_t framebuffers;
        bool refused = false;
    } cases[] = {
        {"one sample",
         [](std::optional<GlTarget>& target) {
             target.emplace(FSize{64, 48}, 1);
         },
         1},
        {"four samples",
         [](std::optional<GlTarget>& target) {
             target.emplace(FSize{64, 48}, 4);
         },
         2},
        {"a copy of the window",
         [](std::optional<GlTarget>& target) {
             target.emplace(FSize{64, 48}, GLenum(GL_DEPTH_COMPONENT24));
         },
         1},
        // A colour format is no depth, so the framebuffer is incomplete and the target refused: what it made goes too.
        {"a refused copy",
         [](std::optional<GlTarget>& target) {
             target.emplace(FSize{64, 48}, GLenum(GL_RGB8));
         },
         1, true},
    };
    for (const auto& [what, make, framebuffers, refused] : cases) {
        SCOPED_TRACE(what);
        deletedFramebuffers.clear();
        std::optional<GlTarget> target;
        if (refused)
            EXPECT_THROW(make(target), std::runtime_error);
        else
            make(target);
        target.reset();
        EXPECT_EQ(deletedFramebuffers.size(), framebuffers);
        EXPECT_EQ(std::set(deletedFramebuffers.begin(), deletedFramebuffers.end()).size(), framebuffers);
    }
}

// Once large textures are deleted, the driver is made to let go of the drawing that held them, by draws over the window
// between frames: the next frame must show what it would have, its 2D under a mesh coming from the copy kept.
TEST(GlDevice, LetsTheDriverGoOfDeletedTexturesAndShowsTheSameFrames)
{
    WindowDevice fixture;
    auto& [display, window, device] = fixture;
    const auto square = makeSquare(*device, 0.5f, 0.25f, 0xFF00FF00);
    const auto makePicture = [&](FSize size, std::uint8_t shade) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < size.width * size.height; ++i)
            pixels.insert(pixels.end(), {shade, shade, shade, 255});
        return device->createTexture({.size = size, .levels = {pixels}});
    };
    const auto small = makePicture({64, 64}, 0x90);
    // Over the least that is worth the clears.
    auto large = makePicture({1200, 1000}, 0xD0);
    ASSERT_TRUE(small && large);

    const auto quad = [](FPointF low, FPointF high) {
        const auto corner = [&](float x, float y, float u, float v) { return FlatVertex{{x, y}, {u, v}, 0xFFFFFFFF}; };
        return std::array{corner(low.x, low.y, 0, 0), corner(high.x, low.y, 1, 0),  corner(high.x, high.y, 1, 1),
                          corner(low.x, low.y, 0, 0), corner(high.x, high.y, 1, 1), corner(low.x, high.y, 0, 1)};
    };
    const auto drawFrame = [&](const Texture* under) {
        device->beginFrame();
        device->drawTriangles(quad({0, 0}, {800, 600}), under, BlendMode::k_alpha);
        device->drawTriangles(quad({40, 40}, {140, 140}), small.get(), BlendMode::k_alpha);
        return endWithView(*device, *square);
    };

    drawFrame(large.get());
    drawFrame(nullptr);
    const Picture before = drawFrame(nullptr);
    large.reset();
    // As before a screen's pictures are decoded. The next frame's 2D is the same as the last one's, and comes from
    // its copy.
    device->releaseAside();
    const Picture after = drawFrame(nullptr);
    ASSERT_EQ(after.size, before.size);
    int differing = 0;
    for (std::size_t i = 0; i < before.pixels.size(); ++i)
        differing += (after.pixels[i] & 0xFFFFFF) != (before.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(at(after, {400, 300}), 0xFF00FF00);
    EXPECT_EQ(at(after, {80, 80}), 0xFF909090);
    EXPECT_EQ(at(after, {20, 20}), 0xFFFFFFFF);
}

// The driver keeps each batch of its drawing, with the textures that the batch drew with, deleted or not, until it
// takes that batch up again, and it takes up the first one that is done: a batch taken while the one before it was
// still being rasterised is taken up again only when the drawing gets that far ahead once more. A large texture drawn
// in such a batch must still be let go of once it is deleted, before the next frame.
TEST(GlDevice, LetsTheDriverGoOfADeletedTextureThatABatchTakenAheadDrewWith)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "A sanitizer's allocator holds what is freed, so the resident size tells nothing of the driver";
#endif
    // As the game keeps it. Otherwise, once a large block that was mapped has been freed, by a test before this one or
    // by this one run before, the library serves the texture from the heap, whose room stays resident once it is freed.
    shareOneHeap();
    WindowDevice fixture;
    auto& device = *fixture.device;
    device.beginFrame();
    device.present();
    const auto picture = [&](FSize size) {
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width) * size.height * 4, 0x80);
        return device.createTexture({.size = size, .levels = {pixels}});
    };
    const auto small = picture({64, 64});
    auto large = picture({2048, 2048});
    ASSERT_TRUE(small && large);

    // Drawn beside the device, so that the two batches are the driver's and nothing else.
    const GlProgram program(GlProgram::k_flat, true, false, GlProgram::k_untinted);
    GLuint array = 0, buffer = 0;
    glGenVertexArrays(1, &array);
    glGenBuffers(1, &buffer);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto corner = [](float x, float y) { return FlatVertex{{x, y}, {x / 800, y / 600}, 0xFFFFFFFF}; };
    const std::array quad{corner(0, 0),   corner(800, 0), corner(0, 600),
                          corner(0, 600), corner(800, 0), corner(800, 600)};
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad.data(), GL_STATIC_DRAW);
    GlProgram::describeVertices(GlProgram::k_flat);
    program.useFlat(k_screenSize);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, k_screenSize.width, k_screenSize.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindTexture(GL_TEXTURE_2D, nameOf(small.get()).value());
    for (int layer = 0; layer < 30; ++layer)
        glDrawArrays(GL_TRIANGLES, 0, quad.size());
    glFlush();
    glBindTexture(GL_TEXTURE_2D, nameOf(large.get()).value());
    glDrawArrays(GL_TRIANGLES, 0, quad.size());
    glFlush();
    glFinish();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &array);

    const std::int64_t held = residentMemory().current;
    large.reset();
    // As before a screen's pictures are decoded.
    device.releaseAside();
    glFinish();
    EXPECT_GT(held - residentMemory().current, std::int64_t{12} << 20);
}
