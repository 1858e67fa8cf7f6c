#pragma once

#include "framework/audio/FAudioSource.h"

class FMixLock;
class FVoice;
struct FSequencerState;

/// A place in a group that plays one source at a time, and applies pause, volume, fades and a start delay to it.
/// All but `setSample` needs the mix lock.
class FAudioTrack final : public FAudioSource {
public:
    FAudioTrack();
    ~FAudioTrack() override;

    /// Takes the lock only for the exchange, so that loading a sound does not hold the mix up.
    void setSample(FHandle<FAudioSource> source, FMixLock& lock);
    FHandle<FAudioSource> sample() const;
    /// Null unless the source is a sample.
    FVoice* voice() const;
    /// Null unless the source is pattern music.
    FSequencerState* sequencer() const;

    bool isTrackPaused() const { return m_paused; }
    void setTrackPaused(bool paused) { m_paused = paused; }

    void attach(FMixContext& context) override;
    void mix(FMixContext& context) override;

private:
    class SourceUse;
    struct Playing;

    FHandle<Playing> exchange(FHandle<Playing> playing, FMixLock& lock);

    FHandle<Playing> m_playing;
    bool m_paused = false;
};
