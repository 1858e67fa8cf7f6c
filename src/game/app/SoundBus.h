#pragma once

#include "framework/audio/FSoundChannel.h"

/// A family of channels under one volume.
class SoundBus {
public:
    /// In the master group.
    SoundBus();
    /// Within another bus.
    static SoundBus within(const SoundBus& parent);

    FHandle<FSoundChannel> createChannel() const;
    /// The channel through which the whole bus is heard.
    FSoundChannel& output() const { return *m_output; }

private:
    explicit SoundBus(FHandle<FSoundChannel> output);

    FHandle<FAudioGroup> m_group;
    FHandle<FSoundChannel> m_output;
};
