#pragma once

#include "game/model/players/AvatarRecord.h"

#include <vector>

/// The file of a base avatar: the resource names of its skeleton, its face, and all that it can wear.
struct BaseAvatar {
    using Names = std::vector<std::string>;

    /// That of `usableLook(look)`.
    static BaseAvatar of(const AvatarRecord& look);

    const Names& options(ItemCategory category) const { return items.at(category - k_itemHairstyle); }
    /// Empty when there is no such option.
    std::string option(ItemCategory category, int index) const;

    Names skeleton;
    Names head;
    Names leftEye;
    Names rightEye;
    std::array<Names, k_itemCategories.size()> items;
};
