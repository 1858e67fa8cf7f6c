#pragma once

#include "framework/core/FDelegate.h"

class FAudioGroup;
class FAudioSource;
class FAudioTrack;
class FMixLock;
class FSample;
struct FAudioGroupEntry;
struct FVolumeControl;

/// Listeners are called on the mix thread, under the mix lock. Use makeQueuedDelegate to hear them on another.
using FTrackListener = FDelegate<const FSample*>;
using FVolumeListener = FDelegate<int>;

/// The application's hold on one track of the mix graph, made by FSoundModule. The track plays one source at a
/// time, and leaves its group when the channel goes. Any thread may call.
///
/// Volumes are 0 to 255, taken modulo 256, and 64 leaves the sound as it is.
class FSoundChannel {
public:
    FSoundChannel(FHandle<FMixLock> lock, FHandle<FAudioGroup> group);
    ~FSoundChannel();
    FSoundChannel(const FSoundChannel&) = delete;
    FSoundChannel& operator=(const FSoundChannel&) = delete;

    /// A paused track keeps its place in the sound and in a fade.
    void pauseTrack();
    void resumeTrack();
    bool isTrackPaused() const;

    /// Plays a sample or a group from its start; an empty handle stops the track. A paused track stays paused.
    void setTrackSample(FHandle<FAudioSource> source);
    /// The same, after loading the source.
    void loadSampleOnTrack(FHandle<FAudioSource> source);
    /// A track keeps its source after that has ended.
    FHandle<FAudioSource> trackSample() const;

    /// Cancels a fade.
    void setTrackVolume(int volume);
    void fadeTrackVolume(int volume, int milliseconds);
    int trackVolume() const;
    /// Hears the volume that each fade ends at.
    void addVolumeListener(FVolumeListener listener);

    /// Hears that the present sample has ended, at every mix pass until it is removed or the sample changes.
    /// Ignored when the track holds no sample.
    void addTrackListener(FTrackListener listener);
    void removeTrackListener(const FTrackListener& listener);

private:
    FAudioTrack& track() const;
    FVolumeControl& volumeControl() const;

    FHandle<FMixLock> m_lock;
    FHandle<FAudioGroup> m_group;
    FHandle<FAudioGroupEntry> m_entry;
};
