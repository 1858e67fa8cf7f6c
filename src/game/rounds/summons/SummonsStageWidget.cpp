#include "game/rounds/summons/SummonsStageWidget.h"

#include "engine/AGEngine.h"
#include "engine/EngineCalls.h"
#include "engine/animation/AGSkin.h"
#include "engine/animation/AGSkinAnimation.h"
#include "engine/scene/AGBackground.h"
#include "engine/scene/AGModel.h"
#include "engine/scene/AGScene.h"
#include "framework/core/FRandom.h"
#include "game/avatar/Avatar.h"

#include <fmt/core.h>

namespace {

constexpr std::size_t k_crowdSize = 5;
constexpr int k_clipsPerSex = 3;
constexpr std::string_view k_crowdFolder = "database/stage/summons/crowd";

/// The middles of the names of a neighbour's files.
struct Rig {
    std::string_view sex;
    int number;
    std::string_view head;
    std::string_view hair;
    std::string_view top;
    std::string_view eyes;
};

constexpr std::array k_rigs{
    Rig{"chf", 1, "head0001_mat0001", "nohatshoulderwavy_loose0001_mat0001", "top_suit0002_square_mat0002", "_mat0001"},
    Rig{"chf", 2, "head_crowd0002", "hair_crowd0002", "top_ crowd0002", "_mat0001"},
    Rig{"chf", 3, "head_crowd0003", "hair_crowd0003", "top_crowd0003", "_mat0001"},
    Rig{"chf", 4, "head0002_mat0001", "nohatearstraight_loose0002_mat0001", "fulll_dressknee0002_square_mat0001",
        "_mat0001"},
    Rig{"chm", 1, "head_crowd0001", "hair_crowd0001", "top_crowd0001", ""},
    Rig{"chm", 2, "head_crowd0002", "hair_crowd0002", "top_crowd0002", ""},
    Rig{"chm", 3, "head_crowd0003", "hair_crowd0003", "top_crowd0003", ""},
    Rig{"chm", 4, "head_crowd0004", "hair_crowd0004", "top_crowd0004", ""},
};

FHandle<AGAvatar> buildNeighbour(const Rig& rig, int clip)
{
    auto& resources = engine().resources();
    const std::string stem = fmt::format("{0}/{1}_{2:02}/{1}", k_crowdFolder, rig.sex, rig.number);
    const std::pair<AvatarPart, std::string> parts[] = {
        {k_partHead, std::string(rig.head)},
        {k_partHair, std::string(rig.hair)},
        {k_partTop, std::string(rig.top)},
        {k_partLeftEye, fmt::format("eyeballs0001_l{}", rig.eyes)},
        {k_partRightEye, fmt::format("eyeballs0001_r{}", rig.eyes)},
    };

    auto figure = makeHandle<AGAvatar>();
    figure->setSkeleton(resources.load<AGSkin>(fmt::format("{}_rigg{:02}.skl", stem, rig.number)));
    for (const auto& [slot, name] : parts)
        figure->attachPart(slot, resources.load<AGModel>(fmt::format("{}_{}.mdl", stem, name)));
    figure->playAnimationNow(
        resources.load<AGSkinAnimation>(fmt::format("{}/{}_anim{:02}.anm", k_crowdFolder, rig.sex, clip)));
    return figure;
}

} // namespace

SummonsStageWidget::SummonsStageWidget()
    : SceneWidget(
          {.scene = "Database/Stage/summons/summons_stage.scn", .cameras = {"Database/Stage/summons/camcloseup01.cam"}})
{
}

SummonsStageWidget::~SummonsStageWidget()
{
    for (FHandle<AGAvatar>& figure : m_crowd)
        releaseOnOwnerThread(figure);
}

void SummonsStageWidget::draw(FRenderer& renderer)
{
    if (m_showsContent)
        SceneWidget::draw(renderer);
}

void SummonsStageWidget::doSetVisible(bool visible)
{
    m_showsContent = visible;
    for (const FHandle<FWidget>& child : children())
        child->setVisible(visible);
    if (!isLoaded())
        return;
    const auto showOrHide = visible ? &AGAvatar::show : &AGAvatar::hide;
    for (const FHandle<AGAvatar>& figure : m_crowd)
        callEngineOnOwnerThread(figure, showOrHide);
    callEngineOnOwnerThread(background(), visible ? &AGBackground::showAll : &AGBackground::hideAll);
    callEngineOnOwnerThread(FHandle<AGAvatar>(avatar(0)), showOrHide);
}

void SummonsStageWidget::loadScene()
{
    SceneWidget::loadScene();
    populateCrowd();
}

void SummonsStageWidget::populateCrowd()
{
    FRandom& random = service<FRandom>();
    std::array rigs = k_rigs;
    random.shuffle(rigs);
    for (std::size_t place = 0; place < k_crowdSize; ++place) {
        const auto figure = m_crowd.emplace_back(buildNeighbour(rigs[place], random.random(1, k_clipsPerSex)));
        scene()->addAvatar(figure);
        figure->show();
    }
}

void SummonsStageWidget::placeAvatars()
{
    placeAvatar(0, "database/stage/summons/avatarposition.mdl");
    for (std::size_t place = 0; place < m_crowd.size(); ++place)
        callEngineOnOwnerThread(m_crowd[place], &AGAvatar::placeAtMarker, scene(),
                                fmt::format("database/stage/summons/crowdposition_{:02}.mdl", place + 1));
}
