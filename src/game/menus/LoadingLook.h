#pragma once

#include "framework/graphics/FMaterial.h"
#include "framework/media/FFont.h"
#include "framework/media/FPixmap.h"
#include "framework/ui/screen/ScreenBank.h"

#include <vector>

/// What the loading screen shows, held from one of its visits to the next: its bank stays loaded, the fonts of its
/// labels stay loaded with their atlases, and the pictures of its images and those atlases stay on the device, however
/// long the screens between leave them undrawn. It comes up at every change of screen, and would decode them each time.
class LoadingLook final {
public:
    explicit LoadingLook(const FScreen& screen);
    ~LoadingLook();
    LoadingLook(const LoadingLook&) = delete;
    LoadingLook& operator=(const LoadingLook&) = delete;

private:
    /// Made and kept now, as the first frame that shows the screen has made the texture.
    void keepTexture(FPixmap& picture);

    BankHolder m_bank;
    std::vector<FHandle<FPixmap>> m_pictures;
    std::vector<FHandle<FFont>> m_fonts;
    std::vector<FHandle<FMaterial>> m_textures;
};
