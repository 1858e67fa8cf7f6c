#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

/// A string of bulbs along which the light runs: two of every four are bright, and the pair moves on five times a
/// second. It lets the pointer through.
class BulbChase : public FWidgetContainer {
public:
    BulbChase(FHandle<FPixmap> unlitBulb, FHandle<FPixmap> litBulb);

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
    FHandle<FTimer> m_clock = makeEffect<FTimer>();
    std::size_t m_phase = 0;
};
