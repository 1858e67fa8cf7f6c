#pragma once

#include "game/model/players/AvatarRecord.h"

#include <string_view>

/// The keys of the pictures that the look editor shows. The content compiler files its pictures under the same ones.

/// Of an item's preview. Only hairstyles have one for each colour.
std::string itemPreviewName(ItemCategory category, std::string_view itemFile);
/// Of the portrait of a look, given the file of its hairstyle.
std::string portraitName(const AvatarRecord& look, std::string_view hairstyleFile);
