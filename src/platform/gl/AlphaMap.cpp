#include "platform/gl/AlphaMap.h"

#include <algorithm>

namespace platform {

AlphaMap::AlphaMap(const TextureImage& image)
    : m_size(image.size),
      m_columns(m_size.width / k_cellSize + 1),
      m_cells(m_columns * (m_size.height / k_cellSize + 1))
{
    constexpr int k_pixelBytes = 4;
    const int pitch = image.rowBytes();
    for (int y = 0; y < m_size.height; ++y) {
        const std::uint8_t* alpha = &image.levels.front()[y * pitch + k_pixelBytes - 1];
        std::uint8_t* cells = &m_cells[y / k_cellSize * m_columns];
        // A cell's row is clear somewhere when its least alpha is not 255, and opaque somewhere when its greatest is
        // not 0: a quarter of the time that testing each pixel on its own takes.
        for (int left = 0; left < m_size.width; left += k_cellSize) {
            std::uint8_t least = 255, greatest = 0;
            for (int x = left; x < std::min(left + k_cellSize, m_size.width); ++x) {
                least = std::min(least, alpha[x * k_pixelBytes]);
                greatest = std::max(greatest, alpha[x * k_pixelBytes]);
            }
            *cells++ |= (least != 255 ? k_clear : 0) | (greatest != 0 ? k_opaque : 0);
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
