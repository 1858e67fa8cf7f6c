#pragma once

#include "game/model/players/AvatarRecord.h"

#include <optional>
#include <string_view>

/// The keys of the pictures that the look editor shows. The content compiler files its pictures under the same ones.

/// Of an item's preview. Only hairstyles have one for each colour.
std::string itemPreviewName(ItemCategory category, std::string_view itemFile);
/// Of the portrait of a look, given the file of its hairstyle.
std::string portraitName(const AvatarRecord& look, std::string_view hairstyleFile);
/// Of the eyewear that is laid over a portrait, given the file of the eyewear; none when the look wears none.
std::optional<std::string> portraitEyewearName(const AvatarRecord& look, std::string_view eyewearFile);
