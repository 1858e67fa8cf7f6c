#pragma once

#include "framework/core/FMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// How a texture's coordinates move: four values that the texture gives their meaning, then an angle in radians.
using FUVKey = std::array<float, 5>;
inline constexpr std::size_t k_uvAngle = 4;

/// Where a frame lies among the keys: `fraction` of the way from `current` to `next`.
struct FKeyPosition {
    std::size_t current = 0;
    std::size_t next = 0;
    float fraction = 0;
};

/// A key table: the ascending frames of a track's keys, or of keys that several tracks share.
struct FKeyTimes {
    std::span<const float> frames;

    /// A frame before the first key or after the last is on the first key. None without keys. It keeps no cursor, so
    /// no number of keys can make it count wrong, and it may jump anywhere.
    std::optional<FKeyPosition> seek(float frame) const
    {
        if (frames.empty())
            return std::nullopt;
        const auto next = static_cast<std::size_t>(std::ranges::lower_bound(frames, frame) - frames.begin());
        if (next == 0 || next == frames.size())
            return FKeyPosition{};
        if (frames[next] == frame)
            return FKeyPosition{next, next, 0};
        return FKeyPosition{next - 1, next, (frame - frames[next - 1]) / (frames[next] - frames[next - 1])};
    }
};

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

    using Position = FKeyPosition;

    std::optional<Position> seek(float frame) const { return FKeyTimes{frames}.seek(frame); }

    /// With no keys: `fallback`.
    Value sample(float frame, const Value& fallback = {}) const
    {
        const std::optional<Position> at = seek(frame);
        if (!at)
            return fallback;
        if (at->current == at->next)
            return settle(values[at->current]);
        return settle(blend(values[at->current], values[at->next], at->fraction));
    }

    friend bool operator==(const FTrack&, const FTrack&) = default;

private:
    static float blend(float a, float b, float t) { return a + t * (b - a); }
    static FVector3 blend(FVector3 a, FVector3 b, float t) { return lerp(a, b, t); }
    static FQuaternion blend(const FQuaternion& a, const FQuaternion& b, float t) { return slerp(a, b, t); }
    static std::string blend(const std::string& a, const std::string&, float) { return a; }
    static FUVKey blend(const FUVKey& a, const FUVKey& b, float t)
    {
        FUVKey blended;
        for (std::size_t i = 0; i < blended.size(); ++i)
            blended[i] = blend(a[i], b[i], t);
        return blended;
    }

    template <class Any>
    static const Any& settle(const Any& value)
    {
        return value;
    }
    /// Its angle, keyed or blended, turns the short way: into [-pi, pi].
    static FUVKey settle(FUVKey key)
    {
        key[k_uvAngle] = std::remainder(key[k_uvAngle], 2 * std::numbers::pi_v<float>);
        return key;
    }
};

using FFloatTrack = FTrack<float>;
using FVec3Track = FTrack<FVector3>;
using FQuatTrack = FTrack<FQuaternion>;
using FUVTrack = FTrack<FUVKey>;
/// Names of textures; each holds until the next.
using FNameTrack = FTrack<std::string>;

/// One byte a key, read as a fraction of 255, with a list of colours that the fraction blends in. Vertex-colour
/// animations keep a channel in one.
struct FByteTrack {
    struct ColorKey {
        std::uint32_t reserved = 0;
        std::uint32_t slot = 0;
        std::array<std::uint8_t, 3> color{};

        friend bool operator==(const ColorKey&, const ColorKey&) = default;
    };
    struct Weight {
        float value;      ///< In [0, 1].
        float complement; ///< 1 - value.
    };

    std::vector<ColorKey> colorKeys;
    FTrack<std::uint8_t> weights;

    /// None without keys.
    std::optional<Weight> sample(float frame) const
    {
        const auto at = weights.seek(frame);
        if (!at)
            return std::nullopt;
        const float from = weights.values[at->current] * (1.0f / 255);
        const float to = weights.values[at->next] * (1.0f / 255);
        const float value = std::min(from + at->fraction * (to - from), 1.0f);
        return Weight{value, 1 - value};
    }

    friend bool operator==(const FByteTrack&, const FByteTrack&) = default;
};

template <class Coder>
void code(Coder& coder, FByteTrack::ColorKey& key)
{
    coder(key.reserved, key.slot, key.color);
}

/// The colours first, then the keys.
template <class Coder>
void code(Coder& coder, FByteTrack& track)
{
    coder(track.colorKeys, track.weights);
}
