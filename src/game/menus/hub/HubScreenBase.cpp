#include "game/menus/hub/HubScreenBase.h"

#include "game/app/VLVOOnlineUserInterface.h"
#include "game/model/players/LookImageNames.h"

namespace {

template <class Map>
FHandle<FPixmap> findImage(const Map& images, const std::string& name, const FHandle<FPixmap>& missing)
{
    const auto found = images.find(name);
    return found == images.end() ? missing : found->second;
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
    m_grid->showItems(portraits, m_plainPlate, std::move(onChosen));
}

void HubScreenBase::showProfiles(FDelegate<std::size_t> onChosen)
{
    const auto& profiles = getApplication().model().roster().profiles();
    MenuButtonList::Pictures portraits;
    for (const auto& profile : profiles)
        portraits.push_back(portraitImage(profile->look));
    m_grid->showItems(portraits, m_plainPlate, std::move(onChosen));
    for (std::size_t cell = 0; const auto& item : m_grid->shownItems())
        item->setCaption(*m_portraitNameModel, toUpperAscii(profiles.at(cell++)->getName()));
}

FHandle<FPixmap> HubScreenBase::portraitImage(const AvatarRecord& look) const
{
    const std::string hairstyle = BaseAvatar::of(look).option(k_itemHairstyle, look.item(k_itemHairstyle));
    return findImage(m_portraitImages, portraitName(look, hairstyle), m_missingImage);
}

FHandle<FPixmap> HubScreenBase::itemPreviewImage(const BaseAvatar& base, ItemCategory category, int item) const
{
    return findImage(m_previewImages, itemPreviewName(category, base.option(category, item)), m_missingImage);
}

std::wstring HubScreenBase::numberedPlayerName(std::size_t number) const
{
    return toUpperAscii(*m_playerText) + std::to_wstring(number);
}
