#pragma once

#include "contentc/scene/Wardrobe.h"
#include "framework/media/image/Bitmap.h"

namespace contentc {

class JobGraph;

/// One picture of the look editor: a portrait, or the preview of an item.
struct LookPicture {
    /// What the game looks it up by.
    std::string key;
    AvatarRecord look;
    /// The `shot` line that frames it: "portrait" or a category.
    std::string shot;
    /// The look's eyewear alone, as it lies over the face of its portrait, on a clear ground.
    bool eyewearOnly = false;
};

/// Every base avatar with every hairstyle, and with every eyewear but none.
std::vector<LookPicture> listPortraits(const Wardrobe& wardrobe);
std::vector<LookPicture> listItemPreviews(const Wardrobe& wardrobe);

/// Items are shown on a dummy.
Bitmap renderLookPicture(const Wardrobe& wardrobe, const LookPicture& picture, FSize size);

/// The job's first file is the picture to name in a bank.
JobId planLookPicture(JobGraph& jobs, const std::shared_ptr<const Wardrobe>& wardrobe, const LookPicture& picture,
                      FSize size, const Location& where);

} // namespace contentc
