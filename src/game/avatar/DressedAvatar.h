#pragma once

#include "engine/scene/AGAvatar.h"
#include "game/avatar/BaseAvatar.h"

/// Where a figure wears each of its models.
enum AvatarPart : std::size_t {
    k_partHair = 0,
    k_partHead = 2,
    k_partLeftEye = 3,
    k_partRightEye = 4,
    k_partTop = 5,
    k_partBottom = 6,
    k_partFootwear = 8,
    k_partNameTag = 10,
    k_partEyewear = 11,
};

/// An engine avatar that wears a look. Files are read on the caller's thread; what they change in the engine travels
/// through the call queue. The look itself changes at once.
class DressedAvatar : public AGAvatar {
public:
    /// Takes `usableLook(look)`. Make it with `makeHandle`.
    explicit DressedAvatar(const AvatarRecord& look);

    /// Loads the skeleton and the parts. The view that takes the avatar does this.
    virtual void load();
    /// Swaps one part. An option that the category lacks is noted in the look, and changes nothing else.
    void selectOption(ItemCategory category, int index);
    /// Pins on the badge that contestants wear in the show.
    void wearNameTag();

    const AvatarRecord& look() const { return m_look; }
    const BaseAvatar& base() const { return m_base; }

protected:
    AvatarRecord m_look;

private:
    void wearItem(ItemCategory category);
    void wear(AvatarPart part, std::string_view model);

    BaseAvatar m_base;
};
