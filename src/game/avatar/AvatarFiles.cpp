#include "game/avatar/AvatarFiles.h"

#include "engine/AGEngine.h"
#include "framework/core/FString.h"
#include "framework/files/FFileModule.h"
#include "game/model/Texts.h"

namespace {

std::string pathOf(std::wstring_view file)
{
    return engine().resources().basePath() + FString::toAscii(file);
}

bool isGameFileIn(std::wstring_view upperCaseFolder, const std::wstring& file)
{
    const std::string path = pathOf(file);
    return toUpperAscii(file).starts_with(upperCaseFolder) && FFileModule::staysInsideData(path) &&
           service<FFileModule>().findFile(path);
}

} // namespace

AvatarRecord usableLook(AvatarRecord look)
{
    if (!isGameFileIn(L"DATABASE/AVATAR/BASEAVATAR/", look.baseAvatar)) {
        AvatarRecord standIn = AvatarRecord::defaultLook();
        standIn.name = look.name;
        return standIn;
    }
    if (!isGameFileIn(L"DATABASE/ANIMATION/KIT/", look.animationKit))
        look.animationKit = AvatarRecord::animationKitFile(look.sex(), Attitude::k_natural);
    return look;
}

FStreamHandle openAvatarFile(std::wstring_view file)
{
    return service<FFileModule>().openFile(pathOf(file));
}
