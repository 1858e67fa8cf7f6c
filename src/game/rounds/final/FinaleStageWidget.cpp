#include "game/rounds/final/FinaleStageWidget.h"

#include "engine/EngineCalls.h"
#include "engine/scene/AGBackground.h"

namespace {

constexpr std::size_t k_digitCount = 5;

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
    // The display drops what is too much, from the left.
    showText(stand, std::string(k_digitCount, static_cast<char>(padding)) + std::to_string(value));
}

void FinaleStageWidget::clearStand(std::size_t stand)
{
    showText(stand, std::string(k_digitCount, static_cast<char>(Padding::k_blanks)));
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
