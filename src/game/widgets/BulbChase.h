#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

/// A string of bulbs along which the light runs: two of every four are bright, and the pair moves on five times a
/// second. It lets the pointer through.
class BulbChase : public FWidgetContainer {
public:
    enum class Pausing {
        k_standsStill,
        /// Lights that belong to the set rather than to the game go on behind the pause menu.
        k_runsOn,
    };

    BulbChase(FHandle<FPixmap> unlitBulb, FHandle<FPixmap> litBulb, Pausing pausing = Pausing::k_standsStill);

    void addBulb(const FRect& bulb, const FRect& glow);
    /// With the next update.
    void startChase();
    void stopChase() { m_clock->stop(); }

private:
    static constexpr std::size_t k_groupCount = 4;

    void updateLights();

    FHandle<FPixmap> m_unlitBulb;
    FHandle<FPixmap> m_litBulb;
    std::vector<FHandle<FImage>> m_glows;
    std::array<FHandle<FFadeEffect>, k_groupCount> m_groupFades;
    FHandle<FTimer> m_clock;
    std::size_t m_phase = 0;
};
