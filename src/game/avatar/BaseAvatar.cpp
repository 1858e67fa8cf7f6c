#include "game/avatar/BaseAvatar.h"

#include "framework/files/FXmlSerializer.h"
#include "game/avatar/AvatarFiles.h"

BaseAvatar BaseAvatar::of(const AvatarRecord& look)
{
    constexpr std::array k_itemLists{"Hairstyles_Options", "Eyewear_Options", "Tops_Options", "Bottoms_Options",
                                     "Footwear_Options"};
    BaseAvatar base;
    FXmlSerializer xml(openAvatarFile(usableLook(look).baseAvatar));
    xml.serialize("rigg", base.skeleton);
    xml.serialize("head", base.head);
    xml.serialize("eye_left", base.leftEye);
    xml.serialize("eye_right", base.rightEye);
    for (std::size_t index = 0; index < k_itemLists.size(); ++index)
        xml.serialize(k_itemLists[index], base.items[index]);
    return base;
}

std::string BaseAvatar::option(ItemCategory category, int index) const
{
    const Names& names = options(category);
    return index >= 0 && index < std::ssize(names) ? names[index] : std::string();
}
