#pragma once

#include "game/avatar/SceneWidget.h"

class AGAvatar;

/// The stalls, where the player's contestant stands among five neighbours, picked from eight.
///
/// Hiding it hides what stands on it, and the banner with the contestant's name, while the widget itself stays
/// visible: the stage keeps its time, and comes up moving.
class SummonsStageWidget final : public SceneWidget {
public:
    static constexpr std::uint32_t k_typeHash = 0xac949a1b;

    SummonsStageWidget();
    ~SummonsStageWidget() override;

    /// Stands the contestant of slot 0 in their place, and the neighbours in theirs.
    void placeAvatars();
    const std::vector<FHandle<AGAvatar>>& crowd() const { return m_crowd; }
    bool showsContent() const { return m_showsContent; }

    void draw(FRenderer& renderer) override;

private:
    void doSetVisible(bool visible) override;
    void loadScene() override;
    void populateCrowd();

    std::vector<FHandle<AGAvatar>> m_crowd;
    bool m_showsContent = true;
};
