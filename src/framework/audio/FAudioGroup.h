#pragma once

#include "framework/audio/FAudioTrack.h"
#include "framework/audio/FMixContext.h"

#include <vector>

/// A track of a group, with the context that holds its volume.
struct FAudioGroupEntry {
    FAudioTrack track;
    FMixContext context;
};

/// Tracks that are mixed together, at 15/16 of their volume. A group is itself a source, so a track can play it
/// and set the volume of all that is in it. All but `setSource` needs the mix lock.
class FAudioGroup final : public FAudioSource {
public:
    FAudioGroup();

    /// Takes the highest free slot, or a new one after the others.
    FHandle<FAudioGroupEntry> addTrack();
    /// Empty for a free slot, and for one past the last.
    FHandle<FAudioGroupEntry> entry(std::size_t slot) const;
    /// Does nothing for an entry that the group does not hold.
    void removeEntry(const FHandle<FAudioGroupEntry>& entry);
    /// Changes an entry's sound without a click.
    static void setSource(FAudioGroupEntry& entry, FHandle<FAudioSource> source, FMixLock& lock);

    /// A disabled group is silent and its tracks stand still.
    void setDisabled(bool disabled) { m_disabled = disabled; }

    void attach(FMixContext& context) override;
    void mix(FMixContext& context) override;

private:
    /// An empty handle is a free slot, so that entries can come and go during a pass.
    std::vector<FHandle<FAudioGroupEntry>> m_entries;
    bool m_disabled = false;
};
