#include "contentc/scene/LookPictures.h"

#include "contentc/art/Pictures.h"
#include "contentc/scene/Modeller.h"
#include "contentc/scene/SceneCompiler.h"
#include "contentc/scene/Studio.h"
#include "framework/media/image/ImageWriters.h"
#include "game/model/players/LookImageNames.h"

namespace contentc {
namespace {

constexpr const char* k_portraitShot = "portrait";
constexpr FColor k_dummyColor = FColor::rgba(222, 205, 176);

/// Every item of a category, on so many base avatars of each sex.
std::vector<AvatarRecord> looksWith(ItemCategory category, int bases)
{
    std::vector<AvatarRecord> looks;
    for (const Sex sex : {Sex::k_female, Sex::k_male}) {
        for (int base = 1; base <= bases; ++base) {
            for (int item = 0; item < k_itemsPerCategory; ++item)
                looks.emplace_back(plainLook(sex, base)).item(category) = item;
        }
    }
    return looks;
}

} // namespace

std::vector<LookPicture> listPortraits(const Wardrobe& wardrobe)
{
    std::vector<LookPicture> pictures;
    for (const AvatarRecord& look : looksWith(k_itemHairstyle, k_baseAvatarsPerSex))
        pictures.push_back({portraitName(look, wardrobe.itemFile(look, k_itemHairstyle)), look, k_portraitShot});
    for (const AvatarRecord& look : looksWith(k_itemEyewear, k_baseAvatarsPerSex))
        if (const auto name = portraitEyewearName(look, wardrobe.itemFile(look, k_itemEyewear)))
            pictures.push_back({*name, look, k_portraitShot, true});
    return pictures;
}

std::vector<LookPicture> listItemPreviews(const Wardrobe& wardrobe)
{
    std::vector<LookPicture> pictures;
    for (const ItemCategory category : k_itemCategories) {
        for (const AvatarRecord& look : looksWith(category, category == k_itemHairstyle ? k_baseAvatarsPerSex : 1))
            pictures.push_back({itemPreviewName(category, wardrobe.itemFile(look, category)), look,
                                std::string(k_categoryWords[category - k_itemHairstyle])});
    }
    return pictures;
}

namespace {

Bitmap renderParts(const Wardrobe& wardrobe, const LookPicture& picture, std::span<const std::string> parts, FSize size)
{
    const Node& shot = wardrobe.find("shot", {picture.shot});
    const Rig& rig = wardrobe.rig();
    ModelStyle style = wardrobe.styleOf(picture.look);
    if (picture.shot != k_portraitShot)
        style.palette["skin"] = k_dummyColor;
    Mesh mesh = wardrobe.meshOf(picture.look, parts);
    std::ranges::move(buildMesh(shot, "pose"), std::back_inserter(mesh));

    SceneFiles files("");
    const ModelFile model = files.makeModel(mesh, wardrobe.textures(), style);
    Studio studio(size, makeCamera(shot));
    studio.draw(model, files,
                skinningOf(rig.skeleton(), rig.solve(readPose(shot.child("pose"), 0, rig, wardrobe.poses()))));
    return studio.picture();
}

/// What `with` shows that `without` does not, so that the face hides what lies behind it.
Bitmap difference(const Bitmap& with, const Bitmap& without)
{
    Bitmap only(with.size);
    for (std::size_t at = 0; at < only.pixels.size(); ++at) {
        const FColor a = with.pixels[at];
        const FColor b = without.pixels[at];
        const int change =
            std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        if (change > 0)
            only.pixels[at] = {a.b, a.g, a.r, static_cast<std::uint8_t>(std::min<int>(a.a, change * 4))};
    }
    return only;
}

} // namespace

Bitmap renderLookPicture(const Wardrobe& wardrobe, const LookPicture& picture, FSize size)
{
    std::vector<std::string> parts = wardrobe.find("shot", {picture.shot}).listOption("parts");
    if (!picture.eyewearOnly)
        return renderParts(wardrobe, picture, parts, size);
    // The face alone, with and without the eyewear: the hair is the portrait's own.
    std::vector<std::string> face(Wardrobe::k_faceParts.begin(), Wardrobe::k_faceParts.end());
    const Bitmap bare = renderParts(wardrobe, picture, face, size);
    face.emplace_back("eyewear");
    return difference(renderParts(wardrobe, picture, face, size), bare);
}

JobId planLookPicture(JobGraph& jobs, const std::shared_ptr<const Wardrobe>& wardrobe, const LookPicture& picture,
                      FSize size, const Location& where)
{
    const std::string name = fmt::format("pictures/looks/{}_{}x{}.png", picture.key, size.width, size.height);
    return jobs.add(
        {.name = name,
         .recipe = k_sceneRecipe,
         .inputs = {wardrobe->digest()},
         .where = where,
         .run = [=](const std::vector<Output>&) {
             return Output{{name, writeTrimmedPng(withBledEdges(renderLookPicture(*wardrobe, picture, size)))}};
         }});
}

} // namespace contentc
