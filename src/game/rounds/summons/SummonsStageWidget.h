#pragma once

#include "game/avatar/SceneWidget.h"

class AGAvatar;

/// The stalls, where the player's contestant stands among five neighbours, picked from eight.
class SummonsStageWidget final : public SceneWidget {
public:
    static constexpr std::uint32_t k_typeHash = 0xac949a1b;

    SummonsStageWidget();
    ~SummonsStageWidget() override;

    /// Stands the contestant of slot 0 in their place, and the neighbours in theirs.
    void placeAvatars();
    const std::vector<FHandle<AGAvatar>>& crowd() const { return m_crowd; }

private:
    void loadScene() override;
    void populateCrowd();

    std::vector<FHandle<AGAvatar>> m_crowd;
};
