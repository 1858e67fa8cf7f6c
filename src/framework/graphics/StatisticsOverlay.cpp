#include "framework/graphics/StatisticsOverlay.h"

#include "framework/core/FString.h"
#include "framework/graphics/FRenderer.h"

#include <fmt/core.h>

namespace {

constexpr FSize k_letterDots{3, 5};
constexpr int k_dotSize = 2;

/// One octal digit for each row of three dots, top row first.
constexpr std::string_view k_characters = "0123456789:,aefkmprsv";
constexpr std::array<int, k_characters.size()> k_letters{
    075557, 026227, 071747, 071717, 055711, 074717, 074757, 071111, 075757, 075717, 002020,
    000024, 025755, 074647, 074644, 055655, 057755, 065644, 065655, 034216, 055552,
};

void drawLetter(FRenderer& renderer, int dots, FPoint corner)
{
    constexpr int k_dotCount = k_letterDots.width * k_letterDots.height;
    for (int dot = 0; dot < k_dotCount; ++dot) {
        const FPoint place{dot % k_letterDots.width * k_dotSize, dot / k_letterDots.width * k_dotSize};
        if (dots >> (k_dotCount - 1 - dot) & 1)
            renderer.fillRect(k_white, FRect::at(corner + place, {k_dotSize, k_dotSize}));
    }
}

} // namespace

std::string statisticsText(const FMemoryManager::Figures& figures, int framesPerSecond)
{
    using FString::withThousands;
    return fmt::format("ram:{} peak:{} vram:{} peak:{} fps:{}", withThousands(figures.ram),
                       withThousands(figures.ramPeak), withThousands(figures.videoMemory),
                       withThousands(figures.videoMemoryPeak), framesPerSecond);
}

void drawStatistics(FRenderer& renderer, const std::string& text)
{
    renderer.resetDeviceState();
    FPoint pen{k_dotSize, k_dotSize};
    for (const char character : text) {
        if (const std::size_t index = k_characters.find(character); index != std::string_view::npos)
            drawLetter(renderer, k_letters[index], pen);
        pen.x += (k_letterDots.width + 1) * k_dotSize;
    }
}
