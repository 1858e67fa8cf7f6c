#include "framework/audio/FAudioTrack.h"

#include "framework/audio/FAudioBuffer.h"
#include "framework/audio/FMixLock.h"
#include "framework/audio/FVolumeControl.h"

#include <utility>

/// Keeps a source loaded, as one of its users.
class FAudioTrack::SourceUse {
public:
    explicit SourceUse(FHandle<FAudioSource> used) : source(std::move(used))
    {
        source->acquireLoad();
        source->addUser();
    }
    ~SourceUse()
    {
        source->removeUser();
        source->releaseLoad();
    }
    SourceUse(const SourceUse&) = delete;
    SourceUse& operator=(const SourceUse&) = delete;

    const FHandle<FAudioSource> source;
};

struct FAudioTrack::Playing {
    explicit Playing(FHandle<FAudioSource> source) : use(std::move(source)) {}

    SourceUse use;
    FMixContext context;
};

FAudioTrack::FAudioTrack()
{
    markLoaded();
}

FAudioTrack::~FAudioTrack() = default;

void FAudioTrack::setSample(FHandle<FAudioSource> source, FMixLock& lock) // NOLINT(performance-unnecessary-value-param)
{
    // The new source may be the old one, which is why this holds a copy of its handle. So it is counted before the old
    // is let go, which keeps it loaded, but attached after, when its stream is free again.
    const FHandle<Playing> next = source ? makeHandle<Playing>(source) : nullptr;
    exchange(nullptr, lock);
    if (next) {
        source->attach(next->context);
        exchange(next, lock);
    }
}

FHandle<FAudioTrack::Playing> FAudioTrack::exchange(FHandle<Playing> playing, FMixLock& lock)
{
    const std::lock_guard guard(lock);
    return std::exchange(m_playing, std::move(playing));
}

FHandle<FAudioSource> FAudioTrack::sample() const
{
    return m_playing ? m_playing->use.source : nullptr;
}

FVoice* FAudioTrack::voice() const
{
    return m_playing ? m_playing->context.voice.get() : nullptr;
}

FSequencerState* FAudioTrack::sequencer() const
{
    return m_playing ? m_playing->context.sequencer.get() : nullptr;
}

void FAudioTrack::attach(FMixContext& context)
{
    context.volumeControl = makeHandle<FVolumeControl>();
}

void FAudioTrack::mix(FMixContext& context)
{
    context.countVisited();
    FAudioBuffer& output = context.find(&FMixContext::output);
    FMixRange& range = context.find(&FMixContext::range);
    // A listener may change the track's sample while the pass is inside the old one.
    const FHandle<Playing> playing = m_playing;
    if (!playing || m_paused)
        return output.zeroRange(range);

    FVolumeControl& control = context.find(&FMixContext::volumeControl);
    control.delay -= output.writeDelay(range, control.delay);
    if (range.remaining() == 0)
        return;

    control.advanceFade(range.count, output.sampleRate());
    context.volume = control.muted ? 0 : control.volume();
    context.countPlaying();
    const FMixContext::Link link(playing->context, context);
    playing->use.source->mix(playing->context);
}
