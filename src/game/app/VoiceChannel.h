#pragma once

#include "framework/audio/FSoundChannel.h"

#include <atomic>

/// A channel that plays one clip at a time, and tells the application thread, once, when that has ended.
class VoiceChannel {
public:
    explicit VoiceChannel(FHandle<FSoundChannel> channel) : m_channel(std::move(channel)) {}

    /// An empty clip only stops the last one, and counts as having ended.
    void play(const FHandle<FSample>& clip);
    /// Ends the clip now, as if it had run out.
    void skip() { play({}); }
    /// Ends the clip now, and tells nobody.
    void stop();

    /// The handler stays, but is called again only after the channel has been armed again. Setting one arms it.
    void setEndHandler(FCallback handler);
    void setArmed(bool armed) { m_armed = armed; }
    bool isArmed() const { return m_armed; }

    void update(int elapsedMs);
    FSoundChannel& channel() const { return *m_channel; }

private:
    FHandle<FSoundChannel> m_channel;
    /// Set by the mix thread. Each clip has its own, so the end of one cannot pass for the end of the next.
    FHandle<std::atomic<bool>> m_ended = makeHandle<std::atomic<bool>>(true);
    int m_msSinceEnd = 0;
    bool m_armed = false;
    FCallback m_endHandler;
};
