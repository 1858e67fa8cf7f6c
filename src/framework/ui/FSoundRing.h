#pragma once

#include "framework/core/FHandle.h"

#include <array>

class FSample;
class FSoundChannel;

/// The channels that widgets play their sounds on, each in turn: a ninth sound takes the place of the first.
class FSoundRing {
public:
    static constexpr std::size_t k_size = 8;

    /// Does nothing in a program without sound.
    void play(const FHandle<FSample>& sound);
    void pauseAll();
    void setVolume(int volume);
    /// Null for a channel that has not played yet.
    const FHandle<FSoundChannel>& channel(std::size_t index) const { return m_channels.at(index); }

private:
    std::array<FHandle<FSoundChannel>, k_size> m_channels;
    std::size_t m_next = 0;
    int m_volume = 64;
};
