#pragma once

#include "framework/ui/widgets/FWidgetContainer.h"
#include "game/widgets/FloatingText.h"

/// A flurry of small animated sprites that drift and fade: the coins of a win.
class FloatingTextLayer final : public FWidgetContainer {
public:
    enum class Layout {
        k_top,  ///< They leave the top edge one after another, and drift down and to the right.
        k_side, ///< They leave a line down the left part in any order, and drift slowly down and to the left.
    };

    /// `spread` is the length of the line that they start from.
    FloatingTextLayer(const FHandle<FAsset>& source, int count, int spread, Layout layout = Layout::k_top);

    void setItemSize(FSize size);
    /// Shows the layer and sends every sprite off, also those that are on their way.
    void start();

private:
    void build(const FHandle<FAsset>& source, int count, int spread);
    FloatingText::Way drawWay(int offset, int spread) const;

    Layout m_layout;
    std::vector<FHandle<FloatingText>> m_sprites;
};
