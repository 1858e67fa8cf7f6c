#include "game/widgets/FloatingTextLayer.h"

#include "framework/core/FRandom.h"
#include "game/app/VLVOOnlineUserInterface.h"

#include <algorithm>

namespace {

constexpr int k_longestDelayMs = 500;
constexpr FSize k_spriteSize{64, 64};

} // namespace

FloatingTextLayer::FloatingTextLayer(const FHandle<FAsset>& source, int count, int spread, Layout layout)
    : m_layout(layout)
{
    setRect(FRect::at({}, k_screenSize));
    setIgnoreInput(true);
    build(source, count, spread);
}

void FloatingTextLayer::build(const FHandle<FAsset>& source, int count, int spread)
{
    std::vector<int> offsets;
    offsets.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        offsets.push_back(i == 0 ? 0 : randomRange(0, spread));
    if (m_layout == Layout::k_top)
        std::ranges::sort(offsets);
    for (const int offset : offsets) {
        m_sprites.push_back(makeChild<FloatingText>(source, drawWay(offset, spread)));
        getApplication().addPausableTimer(m_sprites.back());
    }
    setItemSize(k_spriteSize);
}

FloatingText::Way FloatingTextLayer::drawWay(int offset, int spread) const
{
    const bool fromTop = m_layout == Layout::k_top;
    const FPoint start = fromTop ? FPoint{offset, 0} : FPoint{200, offset};
    const int down = randomRange(0, fromTop ? 100 : 250);
    const int across = fromTop ? randomRange(0, 250) : -randomRange(0, 200);
    return {start, start + FPoint{across, down}, spread > 0 ? offset * k_longestDelayMs / spread : 0};
}

void FloatingTextLayer::setItemSize(FSize size)
{
    for (const auto& sprite : m_sprites)
        sprite->setSize(size);
}

void FloatingTextLayer::start()
{
    setVisible(true);
    for (const auto& sprite : m_sprites)
        sprite->arm(m_layout == Layout::k_top ? randomRange(800, 1600) : randomRange(1200, 2400));
}
