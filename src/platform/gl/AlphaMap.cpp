#include "platform/gl/AlphaMap.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {
namespace {

constexpr int k_pixelBytes = 4;

/// Whole pixels ANDed or ORed together: their alpha is that of the result.
std::uint8_t alphaOf(std::uint32_t pixels)
{
    std::array<std::uint8_t, k_pixelBytes> bytes{};
    std::memcpy(bytes.data(), &pixels, k_pixelBytes);
    return bytes.back();
}

} // namespace

AlphaMap::AlphaMap(const TextureImage& image)
    : m_size(image.size),
      m_columns(m_size.width / k_cellSize + 1),
      m_cells(m_columns * (m_size.height / k_cellSize + 1))
{
    const int pitch = image.rowBytes();
    const int wholeCells = m_size.width / k_cellSize;
    for (int y = 0; y < m_size.height; ++y) {
        const std::uint8_t* pixels = &image.levels.front()[y * pitch];
        std::uint8_t* cells = &m_cells[y / k_cellSize * m_columns];
        // A cell's row is clear somewhere when the alpha of its pixels ANDed together is not 255, and opaque somewhere
        // when ORed it is not 0. A whole cell is taken two pixels at a time, in one word, which the compiler does with
        // no loop: half the time that taking the least and greatest alpha of each took.
        const auto mark = [&](std::uint32_t all, std::uint32_t any) {
            *cells++ |= (alphaOf(all) != 255 ? k_clear : 0) | (alphaOf(any) != 0 ? k_opaque : 0);
        };
        for (int cell = 0; cell < wholeCells; ++cell, pixels += k_cellSize * k_pixelBytes) {
            std::uint64_t all = ~std::uint64_t{0}, any = 0;
            for (int x = 0; x < k_cellSize; x += 2) {
                std::uint64_t two = 0;
                std::memcpy(&two, pixels + x * k_pixelBytes, sizeof two);
                all &= two;
                any |= two;
            }
            mark(static_cast<std::uint32_t>(all) & static_cast<std::uint32_t>(all >> 32),
                 static_cast<std::uint32_t>(any) | static_cast<std::uint32_t>(any >> 32));
        }
        if (const int rest = m_size.width - wholeCells * k_cellSize; rest > 0) {
            std::uint32_t all = ~std::uint32_t{0}, any = 0;
            for (int x = 0; x < rest; ++x) {
                std::uint32_t one = 0;
                std::memcpy(&one, pixels + x * k_pixelBytes, sizeof one);
                all &= one;
                any |= one;
            }
            mark(all, any);
        }
    }
}

AlphaMap::Cover AlphaMap::between(FPointF a, FPointF b) const
{
    // Filtering reaches half a pixel further.
    const auto cell = [](float coordinate, int size, float reach) {
        const auto last = static_cast<float>(size - 1);
        return static_cast<int>(std::clamp(coordinate * static_cast<float>(size) + reach, 0.f, last)) / k_cellSize;
    };
    const int left = cell(std::min(a.x, b.x), m_size.width, -0.5f);
    const int right = cell(std::max(a.x, b.x), m_size.width, 0.5f);
    const int bottom = cell(std::max(a.y, b.y), m_size.height, 0.5f);

    std::uint8_t cover = 0;
    for (int row = cell(std::min(a.y, b.y), m_size.height, -0.5f); row <= bottom && cover != k_mixed; ++row)
        for (int column = left; column <= right; ++column)
            cover |= m_cells[row * m_columns + column];
    return static_cast<Cover>(cover);
}

} // namespace platform
