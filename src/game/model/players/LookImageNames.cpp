#include "game/model/players/LookImageNames.h"

#include "framework/core/FString.h"

#include <fmt/core.h>

namespace {

std::string_view withoutLast(std::string_view text, std::size_t count)
{
    return text.size() < count ? text : text.substr(0, text.size() - count);
}

std::string_view stemOf(std::string_view file)
{
    return withoutLast(file.substr(file.rfind('/') + 1), std::string_view(".mdl").size());
}

} // namespace

std::string itemPreviewName(ItemCategory category, std::string_view itemFile)
{
    std::string name(stemOf(itemFile));
    if (category != k_itemHairstyle) {
        for (const std::string_view colour : {"_blk_", "_brw_", "_dpnk_", "_pnk_", "_yel_", "_wht_"})
            name = FString::replaceAll(name, colour, "_");
    }
    return name;
}

std::string portraitName(const AvatarRecord& look, std::string_view hairstyleFile)
{
    std::string_view hairstyle = stemOf(hairstyleFile);
    hairstyle.remove_prefix(std::min(hairstyle.size(), std::string_view("chf_").size()));
    if (hairstyle.find("nohatbald") != hairstyle.npos)
        hairstyle = withoutLast(hairstyle, std::string_view("_mat0001").size());
    return fmt::format("{}_head000{}_{}", look.isMale() ? "chm" : "chf", look.getBaseAvatarNumber(), hairstyle);
}

std::optional<std::string> portraitEyewearName(const AvatarRecord& look, std::string_view eyewearFile)
{
    std::string_view eyewear = stemOf(eyewearFile);
    if (eyewear.find("noeyewear") != eyewear.npos)
        return std::nullopt;
    eyewear.remove_prefix(std::min(eyewear.size(), std::string_view("chf_").size()));
    return fmt::format("{}_head000{}_{}", look.isMale() ? "chm" : "chf", look.getBaseAvatarNumber(), eyewear);
}
