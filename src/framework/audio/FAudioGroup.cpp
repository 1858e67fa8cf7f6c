#include "framework/audio/FAudioGroup.h"

#include "framework/audio/FAudioBuffer.h"
#include "framework/audio/FMixLock.h"
#include "framework/audio/FVolumeControl.h"

#include <algorithm>

namespace {

/// A sixteenth is taken off, as headroom for tracks that add up.
int levelWithHeadroom(int level)
{
    level = std::clamp(level, 0, k_unityVolume);
    return level - level / 16;
}

} // namespace

FAudioGroup::FAudioGroup()
{
    markLoaded();
}

FHandle<FAudioGroupEntry> FAudioGroup::addTrack()
{
    const auto entry = makeHandle<FAudioGroupEntry>();
    entry->track.attach(entry->context);
    if (const auto free = std::find(m_entries.rbegin(), m_entries.rend(), nullptr); free != m_entries.rend())
        *free = entry;
    else
        m_entries.push_back(entry);
    return entry;
}

FHandle<FAudioGroupEntry> FAudioGroup::entry(std::size_t slot) const
{
    return slot < m_entries.size() ? m_entries[slot] : nullptr;
}

void FAudioGroup::removeEntry(const FHandle<FAudioGroupEntry>& entry)
{
    if (const auto slot = std::ranges::find(m_entries, entry); slot != m_entries.end())
        slot->reset();
}

void FAudioGroup::setSource(FAudioGroupEntry& entry, FHandle<FAudioSource> source, FMixLock& lock)
{
    const std::lock_guard guard(lock);
    entry.track.setSample(std::move(source), lock);
    entry.context.volumeControl->startRamp();
}

void FAudioGroup::attach(FMixContext& context)
{
    FGroupGain::ensure(context);
}

void FAudioGroup::mix(FMixContext& context)
{
    FAudioBuffer& output = context.find(&FMixContext::output);
    FMixRange& callerRange = context.find(&FMixContext::range);
    const FMixRange range{callerRange.next(), callerRange.remaining()};
    output.finishSilent(callerRange);
    if (m_disabled)
        return;

    FGroupGain& gain = context.find(&FMixContext::gain);
    if (!gain.scratch || gain.scratch->frames() < output.frames())
        gain.scratch = makeHandle<FAudioBuffer>(FAudioBuffer::makeScratch(output));
    const FPlayCursor cursor{.level = levelWithHeadroom(gain.level)};
    FMixContext inside{.parent = &context, .range = gain.scratchRange, .output = gain.scratch};

    for (std::size_t slot = 0; slot < m_entries.size(); ++slot) {
        const FHandle<FAudioGroupEntry> entry = m_entries[slot];
        if (!entry)
            continue;
        // So an idle track costs next to nothing, and a busy one clears no more than the pass uses.
        gain.scratch->markSilent(range.count);
        gain.scratchRange->set(0, range.count);
        const FMixContext::Link link(entry->context, inside);
        entry->track.mix(entry->context);
        output.mixAdd(range, *gain.scratch, cursor);
    }
}
