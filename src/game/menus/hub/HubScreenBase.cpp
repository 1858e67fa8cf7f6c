#include "game/menus/hub/HubScreenBase.h"

#include "game/app/VLVOOnlineUserInterface.h"
#include "game/model/Texts.h"
#include "game/model/players/LookImageNames.h"
#include "game/widgets/ContestantNames.h"

namespace {

template <class Map>
FHandle<FPixmap> findImage(const Map& images, const std::string& name, const FHandle<FPixmap>& missing)
{
    const auto found = images.find(name);
    return found == images.end() ? missing : found->second;
}

std::uint8_t blend(int over, int overAlpha, int under, int underWeight, int alpha)
{
    return static_cast<std::uint8_t>((over * overAlpha * 255 + under * underWeight + alpha * 255 / 2) / (alpha * 255));
}

/// The portrait with the eyewear over it; both are drawn by the same camera.
FHandle<FPixmap> wearing(const FHandle<FPixmap>& portrait, const FHandle<FPixmap>& eyewear)
{
    const FSize size = portrait->getSize();
    PixelRecord record = PixelRecord::allocate(size);
    record.scale = portrait->getScale();
    record.pivot = portrait->getPivot();
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const FColor under = portrait->getPixel(x, y);
            const FColor over = eyewear->getPixel(x, y);
            // Straight alpha: what shows of the portrait is what the eyewear leaves of it.
            const int underWeight = under.a * (255 - over.a);
            const int alpha = over.a + underWeight / 255;
            FColor out = under;
            if (over.a > 0 && alpha > 0)
                out = {blend(over.b, over.a, under.b, underWeight, alpha),
                       blend(over.g, over.a, under.g, underWeight, alpha),
                       blend(over.r, over.a, under.r, underWeight, alpha), static_cast<std::uint8_t>(alpha)};
            std::uint8_t* pixel =
                &record.pixels[static_cast<std::size_t>(y) * record.pitch + static_cast<std::size_t>(x) * 4];
            pixel[0] = out.b;
            pixel[1] = out.g;
            pixel[2] = out.r;
            pixel[3] = out.a;
        }
    }
    return makeHandle<FPixmap>(std::move(record));
}

} // namespace

HubScreenBase::HubScreenBase()
{
    m_grid->buildItems(*this);
    m_keyboard->build(*this, m_entryField);
}

void HubScreenBase::onPointerUp(const FPointerEvent& event)
{
    OverlayScreen::onPointerUp(event);
    // A button takes the focus when it is pressed, but only the field has a use for keys. Hidden, it gets none.
    setFocus(m_entryField);
}

void HubScreenBase::showEditorPage(FWidget& page, const FText& title, const FText& hint)
{
    for (const auto& other : {m_newContestantWidgets, m_outfitWidgets, m_profileWidgets, m_setupWidgets})
        other->setVisible(other.get() == &page);
    m_editorTitle->setText(title);
    m_editorHint->setText(hint);
    m_grid->hideItems();
    m_textEntry->setVisible(false);
}

void HubScreenBase::showTextEntry()
{
    m_textEntry->setVisible(true);
    setFocus(m_entryField);
}

void HubScreenBase::showPresetLooks(FDelegate<std::size_t> onChosen)
{
    MenuButtonList::Pictures portraits;
    for (std::size_t preset = 0; preset < CastFiles::k_presetCount; ++preset)
        portraits.push_back(portraitImage(getApplication().model().presetLook(preset)));
    m_grid->setSkin(MenuButtonList::k_plainSkin);
    m_grid->setClickDelegate(std::move(onChosen));
    m_grid->showItems(portraits);
}

void HubScreenBase::showProfiles(FDelegate<std::size_t> onChosen)
{
    const auto& profiles = getApplication().model().roster().profiles();
    MenuButtonList::Pictures portraits;
    for (const auto& profile : profiles)
        portraits.push_back(portraitImage(profile->look));
    m_grid->setSkin(MenuButtonList::k_plainSkin);
    m_grid->setClickDelegate(std::move(onChosen));
    m_grid->showItems(portraits, m_emptySeat);
    for (std::size_t cell = 0; const auto& item : m_grid->shownItems())
        item->setCaption(*m_portraitNameModel, nameOnTag(m_characterNames, *profiles.at(cell++)));
}

FHandle<FPixmap> HubScreenBase::portraitImage(const AvatarRecord& look) const
{
    const BaseAvatar& base = BaseAvatar::of(look);
    const std::string hairstyle = base.option(k_itemHairstyle, look.item(k_itemHairstyle));
    const FHandle<FPixmap> portrait = findImage(m_portraitImages, portraitName(look, hairstyle), m_missingImage);
    const auto eyewearName = portraitEyewearName(look, base.option(k_itemEyewear, look.item(k_itemEyewear)));
    const auto eyewear = eyewearName ? m_portraitImages.find(*eyewearName) : m_portraitImages.end();
    return eyewear == m_portraitImages.end() || portrait == m_missingImage ? portrait
                                                                           : wearing(portrait, eyewear->second);
}

FHandle<FPixmap> HubScreenBase::itemPreviewImage(const BaseAvatar& base, ItemCategory category, int item) const
{
    return findImage(m_previewImages, itemPreviewName(category, base.option(category, item)), m_missingImage);
}

std::wstring HubScreenBase::numberedPlayerName(std::size_t number) const
{
    return inCapitals(*m_playerText) + std::to_wstring(number);
}
