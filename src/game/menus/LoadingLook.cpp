#include "game/menus/LoadingLook.h"

#include "framework/ui/screen/FScreen.h"
#include "framework/ui/widgets/FImage.h"
#include "framework/ui/widgets/FLabel.h"

namespace {

/// That of the loading screen's binding.
constexpr int k_loadingBank = 64;

} // namespace

LoadingLook::LoadingLook(const FScreen& screen) : m_bank(k_loadingBank)
{
    for (const FHandle<FWidget>& child : screen.children()) {
        if (const auto* image = dynamic_cast<const FImage*>(child.get()); image && image->getImage()) {
            image->getImage()->holdLoad();
            m_pictures.push_back(image->getImage());
            keepTexture(*image->getImage());
        } else if (const auto* label = dynamic_cast<const FLabel*>(child.get()); label && label->getFont()) {
            // A font that nothing holds lets its atlas go, and the next load makes and decodes another.
            label->getFont()->holdLoad();
            m_fonts.push_back(label->getFont());
            if (const FHandle<FPixmap> atlas = label->getFont()->atlas())
                keepTexture(*atlas);
        }
    }
}

LoadingLook::~LoadingLook()
{
    for (const FHandle<FMaterial>& texture : m_textures)
        texture->stopKeepingTexture();
    for (const FHandle<FFont>& font : m_fonts)
        font->releaseLoad();
    for (const FHandle<FPixmap>& picture : m_pictures)
        picture->releaseLoad();
}

void LoadingLook::keepTexture(FPixmap& picture)
{
    if (FHandle<FMaterial> texture = FMaterial::of(picture)) {
        texture->keepTexture();
        m_textures.push_back(std::move(texture));
    }
}
