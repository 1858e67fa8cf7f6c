#include "game/rounds/final/FinaleStageWidget.h"

#include "engine/EngineCalls.h"
#include "engine/scene/AGBackground.h"
#include "game/rounds/final/FinalFaceoffRules.h"

namespace {

struct Stand {
    std::string_view numbers;
    std::string_view marker;
};

constexpr std::array k_stands{
    Stand{"database/stage/finale/stand_01_numbers.mdl", "database/stage/finale/avatarposition01.mdl"},
    Stand{"database/stage/finale/stand_02_numbers.mdl", "database/stage/finale/avatarposition02.mdl"},
};

} // namespace

FinaleStageWidget::FinaleStageWidget()
    : SceneWidget({.scene = "database/stage/finale/finale_stage.scn",
                   .cameras = {"database/stage/finale/camcloseup_p01.cam", "database/stage/finale/camcloseup_p02.cam",
                               "database/stage/finale/camcloseupp01top02.cam"},
                   .directory = "database/stage/finale/finale_stage.dir"})
{
}

void FinaleStageWidget::loadScene()
{
    SceneWidget::loadScene();
    for (std::size_t stand = 0; stand < k_stands.size(); ++stand)
        clearStand(stand);
}

void FinaleStageWidget::placeAtStand(std::size_t stand)
{
    placeAvatar(stand, k_stands.at(stand).marker);
}

void FinaleStageWidget::setStandNumber(int value, std::size_t stand, Padding padding)
{
    showText(stand, standText(value, static_cast<char>(padding)));
}

void FinaleStageWidget::clearStand(std::size_t stand)
{
    showText(stand, standText(std::nullopt, static_cast<char>(Padding::k_blanks)));
}

void FinaleStageWidget::showText(std::size_t stand, std::string text)
{
    callEngineOnOwnerThread(background(), &AGBackground::setDigitDisplay, k_stands.at(stand).numbers, std::move(text));
}

void FinaleStageWidget::showWholeStage()
{
    setCamera(0);
    stopCamera();
}

void FinaleStageWidget::showCloseUp(std::size_t stand)
{
    setCamera(stand);
    skipCameraToEnd();
}
