#pragma once

#include "game/avatar/SceneWidget.h"

/// The set of the final: two stands, each with a display of six digits. A stand's number is also that of its avatar
/// slot and of the camera that ends on it. Camera 0 starts on the whole stage.
class FinaleStageWidget final : public SceneWidget {
public:
    static constexpr std::uint32_t k_typeHash = 0x8971a538;

    enum class Padding : char { k_zeros = '0', k_blanks = '_' };

    FinaleStageWidget();

    /// Puts the slot's avatar behind its stand.
    void placeAtStand(std::size_t stand);
    void setStandNumber(int value, std::size_t stand, Padding padding);
    void clearStand(std::size_t stand);

    void showWholeStage();
    void showCloseUp(std::size_t stand);

private:
    void loadScene() override;
    void showText(std::size_t stand, std::string text);
};
