#pragma once

#include "framework/core/FMath.h"
#include "game/avatar/SceneWidget.h"
#include "game/rounds/granddial/WheelMotion.h"

class AGModel;

/// The set of the wheel round. It turns the wheel, flicks the arrow at every peg, and moves in close as the wheel
/// slows. Used under the scene lock, which keeps the game's changes to the wheel apart from its steps.
class GrandDialStageWidget final : public SceneWidget {
public:
    static constexpr std::uint32_t k_typeHash = 0xa58a8f0a;

    enum Camera : std::size_t { k_cameraStudio, k_cameraCloseUp };

    GrandDialStageWidget();

    WheelMotion& wheel() { return m_wheel; }
    void skipToStop();
    /// Puts the wheel back to its start. A cut to the studio camera hides the jump.
    void resetWheel();

    void setPegSound(FHandle<FSample> sound) { m_pegSound = std::move(sound); }
    /// Called inside the update, each time the wheel comes to rest.
    void setStopCallback(FCallback callback) { m_stopCallback = std::move(callback); }

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    void onBuild() override { createScene(); }
    void loadScene() override;
    void flickArrow();

    WheelMotion m_wheel;
    /// The background owns it.
    AGModel* m_wheelModel = nullptr;
    FMatrix4 m_wheelBase;
    FHandle<FSample> m_pegSound;
    FCallback m_stopCallback;
};
