#pragma once

#include "framework/audio/FMixRange.h"
#include "framework/audio/FPlayCursor.h"
#include "framework/core/FListenerSet.h"

#include <cstdint>
#include <optional>
#include <span>

/// How loud one track is, with its fade, its start delay, and the ramp that hides a change of sound.
struct FVolumeControl {
    /// The time between two mix passes, when nothing holds them up.
    static constexpr int k_passMs = 37;

    /// Volumes are taken modulo 256.
    void setVolume(int volume);
    void fadeTo(int volume, int milliseconds);
    int volume() const { return m_current >> k_fractionBits; }
    /// Moves a fade on by a pass of so many frames.
    void advanceFade(int frames, int sampleRate);

    /// Lets the last frame of the old sound die away under the first frames of the new one.
    void startRamp();
    void applyRamp(std::span<FAudioFrame> frames);

    bool muted = false;
    /// Frames of silence that come before the sound.
    int delay = 0;
    FListenerSet<int> volumeListeners;

private:
    static constexpr int k_fractionBits = 8;
    static constexpr int k_rampBits = 5;

    struct Fade {
        int from;
        int target;
        int step; ///< For a pass of k_passMs.
        std::int64_t frames = 0;
    };

    int m_current = k_unityVolume << k_fractionBits;
    std::optional<Fade> m_fade;
    int m_rampCount = 0;
    FAudioFrame m_rampFrame;
};
