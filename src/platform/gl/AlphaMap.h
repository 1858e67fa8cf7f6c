#pragma once

#include "platform/DrawingDevice.h"

namespace platform {

/// Tells, to within a few pixels, which parts of a BGRA texture are clear and which opaque.
class AlphaMap {
public:
    enum Cover : std::uint8_t { k_clear = 1, k_opaque = 2, k_mixed = k_clear | k_opaque };

    explicit AlphaMap(const TextureImage& image);

    FSize size() const { return m_size; }
    /// Of all that can be sampled between two texture coordinates.
    Cover between(FPointF a, FPointF b) const;

private:
    static constexpr int k_cellSize = 8;

    FSize m_size;
    int m_columns;
    std::vector<std::uint8_t> m_cells;
};

} // namespace platform
