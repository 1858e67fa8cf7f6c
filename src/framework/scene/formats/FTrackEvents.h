#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

/// The settings that come with an animation or a stage and tune whoever plays it.
struct FTrackEvents {
    enum Kind : std::uint16_t {
        k_crossfadeFrames = 2, ///< How long an avatar takes to change to this animation.
        k_loopStart = 4,       ///< Makes the animation loop, from this frame.
        k_referenceRate = 5,   ///< The pace at which it was made, for speed matching.
    };
    struct Event {
        Kind kind;
        std::uint16_t value;

        friend bool operator==(const Event&, const Event&) = default;
    };
    static constexpr std::uint16_t k_absent = 0xFFFF;

    std::vector<Event> events;

    bool has(Kind kind) const { return std::ranges::find(events, kind, &Event::kind) != events.end(); }
    /// That of the first event of the kind.
    std::uint16_t value(Kind kind) const
    {
        return has(kind) ? std::ranges::find(events, kind, &Event::kind)->value : k_absent;
    }

    friend bool operator==(const FTrackEvents&, const FTrackEvents&) = default;
};
