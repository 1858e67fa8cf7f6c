#pragma once

#include "framework/files/FInStreambuf.h"
#include "game/model/players/AvatarRecord.h"

/// A look names its base avatar and its kit by their paths, and comes from a save file that anybody may have edited.

/// The look, if the game has both files. A kit that it lacks gives way to the natural one, and a base avatar that it
/// lacks to the default look.
AvatarRecord usableLook(AvatarRecord look);

FStreamHandle openAvatarFile(std::wstring_view file);
