#pragma once

#include "framework/core/FMath.h"

#include <algorithm>
#include <string>
#include <vector>

/// Kept with a texture, but not used for drawing.
using FUVKey = std::array<float, 5>;

/// Values at key frames. It has no state of its own, so any number of players can share it.
template <class Value>
struct FTrack {
    std::vector<float> frames; ///< Ascending.
    std::vector<Value> values; ///< One for each frame.

    void add(float frame, Value value)
    {
        frames.push_back(frame);
        values.push_back(std::move(value));
    }
    bool isEmpty() const { return frames.empty(); }

    /// A frame before the first key or after the last gives the first key's value. With no keys: `fallback`.
    Value sample(float frame, const Value& fallback = {}) const
    {
        if (isEmpty())
            return fallback;
        const auto next = static_cast<std::size_t>(std::ranges::lower_bound(frames, frame) - frames.begin());
        if (next == 0 || next == frames.size())
            return values.front();
        if (frames[next] == frame)
            return values[next];
        return blend(values[next - 1], values[next], (frame - frames[next - 1]) / (frames[next] - frames[next - 1]));
    }

    friend bool operator==(const FTrack&, const FTrack&) = default;

private:
    static float blend(float a, float b, float t) { return a + t * (b - a); }
    static FVector3 blend(FVector3 a, FVector3 b, float t) { return lerp(a, b, t); }
    static FQuaternion blend(const FQuaternion& a, const FQuaternion& b, float t) { return slerp(a, b, t); }
    static std::string blend(const std::string& a, const std::string&, float) { return a; }
};

using FFloatTrack = FTrack<float>;
using FVec3Track = FTrack<FVector3>;
using FQuatTrack = FTrack<FQuaternion>;
using FUVTrack = FTrack<FUVKey>;
/// Names of textures; each holds until the next.
using FNameTrack = FTrack<std::string>;
