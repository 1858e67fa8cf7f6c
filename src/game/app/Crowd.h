#pragma once

#include "framework/ui/CountdownTimer.h"
#include "game/app/SoundBus.h"

#include <array>

/// The audience: a murmur that never stays the same, and the cheers and applause that the screens call up.
/// Levels are channel volumes, with 64 for the full sound.
class Crowd {
public:
    static constexpr int k_cheeringLevel = 48;

    struct Loops {
        std::array<FHandle<FSample>, 2> murmurs;
        FHandle<FSample> cheers;
        FHandle<FSample> applause;
    };

    struct Raise {
        /// With none, the crowd stays up.
        int durationMs = 0;
        int level = k_cheeringLevel;
        int levelAfter = 0;
        bool applauseOnly = false;
    };

    explicit Crowd(const SoundBus& parent);

    void setLoops(const Loops& loops);

    /// Swells to a level, then ebbs to another over the rest of the duration.
    void raiseCrowd(const Raise& raise);
    void raiseCrowdForDuration(int durationMs) { raiseCrowd({.durationMs = durationMs}); }
    /// The crowd cheers, and goes on until it is told otherwise or the screen changes.
    void settleCrowd() { raiseCrowd({}); }

    struct MurmurRange {
        int lowest;
        int highest;
        friend bool operator==(const MurmurRange&, const MurmurRange&) = default;
    };

    /// The range that the murmur wanders in. It starts for the new range at once.
    void setMurmurRange(int lowest, int highest);
    MurmurRange murmurRange() const { return {m_lowestMurmur, m_highestMurmur}; }
    /// The level that the applause is at or on its way to.
    int applauseLevel() const { return m_applauseLevel; }

    void pauseCrowd();
    void resumeCrowd();
    /// Pauses, and forgets the cheering.
    void hush();

    void update(int elapsedMs);
    FSoundChannel& output() const { return m_bus.output(); }

private:
    void onAmbienceTimer();

    SoundBus m_bus;
    SoundBus m_ambience;
    std::array<FHandle<FSoundChannel>, 2> m_murmurs;
    FHandle<FSoundChannel> m_cheers;
    FHandle<FSoundChannel> m_applause;
    CountdownTimer m_ambienceTimer;
    CountdownTimer m_ebbTimer;
    int m_lowestMurmur = 16;
    int m_highestMurmur = 24;
    int m_applauseLevel = 0;
};
