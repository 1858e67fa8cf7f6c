#include "game/model/players/AvatarRecord.h"

#include "framework/core/FString.h"
#include "framework/files/FXmlSerializer.h"

#include <fmt/core.h>

namespace {

const char* tagOf(Sex sex)
{
    return sex == Sex::k_male ? "ChM" : "ChF";
}

} // namespace

std::wstring AvatarRecord::baseAvatarFile(Sex sex, int number)
{
    return FString::fromUtf8(fmt::format("Database/avatar/BaseAvatar/{}_VLVO_BaseAvatar{:04}.xml", tagOf(sex), number));
}

std::wstring AvatarRecord::animationKitFile(Sex sex, Attitude attitude)
{
    constexpr const char* k_attitudeTags[] = {"P", "Shy", "N", "R"};
    return FString::fromUtf8(fmt::format("Database/animation/Kit/{}/Kit_VLVO_{}_At{}0000.xml",
                                         sex == Sex::k_male ? "male" : "female", tagOf(sex),
                                         k_attitudeTags[static_cast<int>(attitude)]));
}

AvatarRecord AvatarRecord::defaultLook()
{
    return {.baseAvatar = baseAvatarFile(Sex::k_female, 1),
            .animationKit = animationKitFile(Sex::k_female, Attitude::k_natural)};
}

bool AvatarRecord::isMale() const
{
    return baseAvatar.find(L"chm_") != baseAvatar.npos || baseAvatar.find(L"ChM_") != baseAvatar.npos;
}

int AvatarRecord::getBaseAvatarNumber() const
{
    return baseAvatar.size() < 8 ? 0 : FString::toInt(baseAvatar.substr(baseAvatar.size() - 8, 4));
}

void AvatarRecord::serialize(FXmlSerializer& xml)
{
    xml.serialize("Name", name);
    xml.serialize("Base_Avatar", baseAvatar);
    xml.serialize("Anim_Kit", animationKit);
    xml.serialize("Id_Hairstyle", item(k_itemHairstyle));
    xml.serialize("Id_Eyewear", item(k_itemEyewear));
    xml.serialize("Id_Top", item(k_itemTop));
    xml.serialize("Id_Bottom", item(k_itemBottom));
    xml.serialize("Id_Footwear", item(k_itemFootwear));
}
