#pragma once

#include "bindings/HubScreenBaseBinding.h"
#include "game/avatar/BaseAvatar.h"

/// The lower layer of the hub: the stage, and the editor panel that four pages take turns in. It has what they share:
/// the title, the grid with its pictures, and the text entry.
class HubScreenBase : public HubScreenBaseBinding {
public:
    HubScreenBase();

    void onPointerUp(const FPointerEvent& event) override;

    /// Shows that page's widgets and no other's, with neither the grid nor the text entry.
    void showEditorPage(FWidget& page, const FText& title, const FText& hint);
    void showTextEntry();

    void showPresetLooks(FDelegate<std::size_t> onChosen);
    void showProfiles(FDelegate<std::size_t> onChosen);

    /// These give the stand-in picture for what they do not know.
    FHandle<FPixmap> portraitImage(const AvatarRecord& look) const;
    FHandle<FPixmap> itemPreviewImage(const BaseAvatar& base, ItemCategory category, int item) const;

    /// "PLAYER3".
    std::wstring numberedPlayerName(std::size_t number) const;
};
