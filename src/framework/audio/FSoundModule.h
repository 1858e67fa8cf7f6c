#pragma once

#include "framework/audio/FAudioGroup.h"
#include "framework/audio/FSoundChannel.h"
#include "framework/core/FThreadedModule.h"

#include <map>

class FAudioOutput;
class FContext;

/// The sound service. It owns the root of the mix graph and the output, and its thread is the mix thread.
/// Every operation runs at once on the calling thread.
///
///     auto music = sound.createGroup();
///     auto musicVolume = sound.createChannel();
///     musicVolume->setTrackSample(music);
///     auto tune = sound.createChannelInGroup(music);
class FSoundModule final : public FThreadedModule {
public:
    FSoundModule();
    ~FSoundModule() override;

    /// A channel in the master group.
    FHandle<FSoundChannel> createChannel();
    FHandle<FSoundChannel> createChannelInGroup(FHandle<FAudioGroup> group);
    /// Does nothing when the group does not hold the entry.
    void removeGroupEntry(const FHandle<FAudioGroup>& group, const FHandle<FAudioGroupEntry>& entry);
    /// A group is heard once it is the sample of a channel.
    FHandle<FAudioGroup> createGroup();

    /// How long before it is heard a sound is mixed.
    static int outputMilliseconds();
    FMixLock& getMixLock() const { return *m_lock; }
    /// Null until the module has started.
    FAudioOutput* getOutput() const { return m_output.get(); }

    /// Keeps channels alive for callers that do not want to. A key that is already there keeps its channel.
    void addChannelEntry(const void* key, const FHandle<FSoundChannel>& channel);
    void removeChannelEntry(const void* key);
    void clearChannelEntries();

private:
    void startHook() override;
    void stopHook() override;
    void update(int elapsedMs) override;

    FHandle<FMixLock> m_lock;
    std::map<const void*, FHandle<FSoundChannel>> m_channels;
    std::unique_ptr<FAudioOutput> m_output;
};

/// Adds the sound module and the decoders of the three formats.
void addSoundModules(FContext& context);
