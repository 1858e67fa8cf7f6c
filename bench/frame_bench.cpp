#include "framework/graphics/Pictures.h"
#include "framework/media/FFont.h"
#include "support/Drawing.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int k_spriteCount = 400;
constexpr FSize k_spriteSize{32, 32};
constexpr FSize k_glyphSize{12, 18};

/// A disc with a soft edge, as most sprites have.
FHandle<FPixmap> makeSprite(int kind)
{
    return makePixmap(k_spriteSize, [kind](int x, int y) {
        const int alpha = std::clamp((256 - (x - 16) * (x - 16) - (y - 16) * (y - 16)) * 4, 0, 255);
        return FColor::rgba(kind * 30, x * 8, y * 8, alpha);
    });
}

void makeAlphabet(FFont& font)
{
    FFontMetrics metrics;
    for (wchar_t letter = L'a'; letter <= L'z'; ++letter)
        metrics.glyphs[letter] = {FRect::at({0, -14}, k_glyphSize),
                                  FRect::at({(letter - L'a') * k_glyphSize.width, 0}, k_glyphSize), 11};
    font.setGlyphs(makePixmap({512, 32}, [](int x, int y) { return k_white.withAlpha((x ^ y) % 3 * 127); }), metrics);
}

/// The processor time of all threads, the rasteriser's included, in milliseconds a frame.
double cpuPerFrame(int frames)
{
    const std::clock_t start = std::clock();
    for (int frame = 0; frame < frames; ++frame)
        service<FGraphModule>().onPaint();
    return static_cast<double>(std::clock() - start) * 1000 / CLOCKS_PER_SEC / frames;
}

/// A busy frame should cost at most 4 times as much as one with a single full-screen picture.
void busyFrameAgainstOneQuad(benchmark::State& state)
{
    TestContext game({.preparePlatform = drawOffscreen});
    game.addModule<FGraphModule>().setReady();
    Painter& painter = game.addModule<Painter>();
    game.startModules();

    const auto backdrop = makeNoise(k_screenSize);
    std::vector<FHandle<FPixmap>> sprites;
    for (int kind = 0; kind < 8; ++kind)
        sprites.push_back(makeSprite(kind));
    FFont font;
    makeAlphabet(font);
    const FTextLayout line = font.layoutText(L"everybidgoesupandthewheelcomesroundtotheprizeagain");

    const auto oneQuad = [&](FRenderer& renderer) { renderer.drawImageAt(backdrop, {}); };
    // No two sprites in a row share a texture, so none of their draws can be merged.
    const auto busy = [&](FRenderer& renderer) {
        renderer.pushState({.rect = FRect::at({}, k_screenSize)});
        oneQuad(renderer);
        for (int i = 0; i < k_spriteCount; ++i)
            renderer.drawImageAt(sprites[i % sprites.size()], {i * 37 % 768, i * 91 % 568});
        for (int row = 0; row < 10; ++row)
            renderer.drawText(font, line, toFloat({100, 200 + 24 * row}));
    };
    painter.paint(busy);

    double oneQuadMs = 0, busyMs = 0;
    for ([[maybe_unused]] auto round : state) {
        painter.draw = oneQuad;
        oneQuadMs += cpuPerFrame(10);
        painter.draw = busy;
        busyMs += cpuPerFrame(10);
    }
    state.counters["one_quad_ms"] = {oneQuadMs, benchmark::Counter::kAvgIterations};
    state.counters["busy_ms"] = {busyMs, benchmark::Counter::kAvgIterations};
    state.counters["ratio"] = busyMs / oneQuadMs;
}

} // namespace

BENCHMARK(busyFrameAgainstOneQuad)->Iterations(20)->Unit(benchmark::kMillisecond);
