#include "game/avatar/DressedAvatar.h"

#include "engine/AGEngine.h"
#include "engine/EngineCalls.h"
#include "engine/animation/AGSkin.h"
#include "engine/scene/AGModel.h"
#include "game/avatar/AvatarFiles.h"

namespace {

AvatarPart partFor(ItemCategory category)
{
    constexpr std::array k_parts{k_partHair, k_partEyewear, k_partTop, k_partBottom, k_partFootwear};
    return k_parts.at(category - k_itemHairstyle);
}

bool meansNoEyewear(std::string_view model)
{
    return model == "database/avatar/male/eyewear/_offline/gameshows/chm_eyes_noeyewear_mat0001.mdl" ||
           model == "database/avatar/female/eyewear/_offline/gameshows/chf_eyes_noeyewear_mat0001.mdl";
}

} // namespace

DressedAvatar::DressedAvatar(const AvatarRecord& look) : m_look(usableLook(look)), m_base(BaseAvatar::of(m_look)) {}

void DressedAvatar::load()
{
    if (m_base.skeleton.empty())
        return;
    callEngineOnOwnerThread(shared_from_this(), &AGAvatar::setSkeleton,
                            engine().resources().load<AGSkin>(m_base.skeleton.front()));

    const auto wearFirst = [this](AvatarPart part, const BaseAvatar::Names& models) {
        if (!models.empty())
            wear(part, models.front());
    };
    AGResourceManager& resources = engine().resources();
    resources.loadTogether([&] {
        std::vector<std::string> models;
        for (const BaseAvatar::Names* names : {&m_base.head, &m_base.leftEye, &m_base.rightEye})
            if (!names->empty())
                models.push_back(names->front());
        for (const ItemCategory category : k_itemCategories)
            if (std::string model = m_base.option(category, m_look.item(category));
                !model.empty() && !meansNoEyewear(model))
                models.push_back(std::move(model));
        resources.readAhead(models);

        wearFirst(k_partHead, m_base.head);
        wearFirst(k_partLeftEye, m_base.leftEye);
        wearFirst(k_partRightEye, m_base.rightEye);
        for (const ItemCategory category : k_itemCategories)
            wearItem(category);
    });
}

void DressedAvatar::selectOption(ItemCategory category, int index)
{
    if (isItemCategory(category) && std::exchange(m_look.item(category), index) != index)
        wearItem(category);
}

void DressedAvatar::wearNameTag()
{
    wear(k_partNameTag, m_look.isMale() ? "database/avatar/accessories/gameshows/_offline/chm_nametag_matvlvo.mdl"
                                        : "database/avatar/accessories/gameshows/_offline/chf_nametag_matvlvo.mdl");
}

void DressedAvatar::wearItem(ItemCategory category)
{
    const std::string model = m_base.option(category, m_look.item(category));
    // Taken off, not hidden: showing the avatar shows all its parts.
    if (meansNoEyewear(model))
        callEngineOnOwnerThread(shared_from_this(), &AGAvatar::removePart, k_partEyewear);
    else if (!model.empty())
        wear(partFor(category), model);
}

void DressedAvatar::wear(AvatarPart part, std::string_view model)
{
    if (!m_base.skeleton.empty())
        callEngineOnOwnerThread(shared_from_this(), &AGAvatar::attachPart, part,
                                engine().resources().load<AGModel>(model));
}
