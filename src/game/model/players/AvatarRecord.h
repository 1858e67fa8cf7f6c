#pragma once

#include <array>
#include <string>

class FXmlSerializer;

/// What a contestant can change. The numbers are those of the lists in a base avatar's file.
enum ItemCategory : int { k_itemHairstyle = 4, k_itemEyewear, k_itemTop, k_itemBottom, k_itemFootwear };

inline constexpr std::array k_itemCategories{k_itemHairstyle, k_itemEyewear, k_itemTop, k_itemBottom, k_itemFootwear};
/// The options that each sex has in each category.
inline constexpr int k_itemsPerCategory = 12;

constexpr bool isItemCategory(int category)
{
    return category >= k_itemHairstyle && category <= k_itemFootwear;
}

enum class Sex { k_female, k_male };

/// How a contestant moves, in the order of the editor's buttons.
enum class Attitude { k_peppy, k_shy, k_natural, k_rowdy };

/// The look of a contestant: a base avatar, an animation kit, and one option in each item category.
struct AvatarRecord {
    /// Base avatars are numbered from 1.
    static std::wstring baseAvatarFile(Sex sex, int number);
    static std::wstring animationKitFile(Sex sex, Attitude attitude);
    /// The look of a player who has not chosen one, or whose own cannot be used.
    static AvatarRecord defaultLook();

    bool isMale() const;
    Sex sex() const { return isMale() ? Sex::k_male : Sex::k_female; }
    /// The four digits before the base avatar's extension; 0 when they are not there.
    int getBaseAvatarNumber() const;

    int& item(ItemCategory category) { return items.at(category - k_itemHairstyle); }
    int item(ItemCategory category) const { return items.at(category - k_itemHairstyle); }

    void serialize(FXmlSerializer& xml);
    friend bool operator==(const AvatarRecord&, const AvatarRecord&) = default;

    std::wstring name = L"NULL";
    std::wstring baseAvatar = L"NULL";
    std::wstring animationKit = L"NULL";
    std::array<int, k_itemCategories.size()> items{};
};
