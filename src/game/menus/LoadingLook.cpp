#include "game/menus/LoadingLook.h"

#include "framework/ui/screen/FScreen.h"
#include "framework/ui/widgets/FImage.h"

namespace {

/// That of the loading screen's binding.
constexpr int k_loadingBank = 64;

} // namespace

LoadingLook::LoadingLook(const FScreen& screen) : m_bank(k_loadingBank)
{
    for (const FHandle<FWidget>& child : screen.children())
        if (const auto* image = dynamic_cast<const FImage*>(child.get()); image && image->getImage()) {
            image->getImage()->holdLoad();
            m_pictures.push_back(image->getImage());
        }
}

LoadingLook::~LoadingLook()
{
    for (const FHandle<FPixmap>& picture : m_pictures)
        picture->releaseLoad();
}
