#pragma once

#include "framework/core/FHandle.h"
#include "platform/Window.h"

class FPixmap;

/// What the mouse pointer looks like: the system's arrow or a small picture. It does not change once made.
class FCursor final {
public:
    static FHandle<FCursor> createDefault();
    /// From the top-left 32 x 32 pixels of the picture, with its pivot as the hotspot.
    static FHandle<FCursor> createFromImage(const FHandle<FPixmap>& image);

    /// Null for the arrow.
    const platform::CursorImage* image() const { return m_image ? &*m_image : nullptr; }
    /// On the main thread.
    void apply(platform::Window& window) const { window.setCursor(image()); }

private:
    std::optional<platform::CursorImage> m_image;
};
