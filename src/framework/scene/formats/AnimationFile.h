#pragma once

#include "framework/files/Bytes.h"
#include "framework/scene/formats/FTrack.h"
#include "framework/scene/formats/FTrackEvents.h"
#include "framework/scene/formats/ReaderOf.h"

/// The two kinds of ".anm" file. Nothing in the bytes tells them apart.

/// A clip for a skeleton. It plays up to its frame count, and a track that ends before that falls back on its first
/// key, so a moving track needs a key at the frame count.
struct SkinAnimationFile {
    /// Relative to the bone's parent. Both are needed: a skeleton has no pose of its own.
    struct BoneTrack {
        std::uint16_t bone = 0;
        FVec3Track position;
        FQuatTrack rotation;

        friend bool operator==(const BoneTrack&, const BoneTrack&) = default;
    };

    float frameCount = 0;
    float framesPerSecond = 30;
    std::vector<BoneTrack> tracks;
    FTrackEvents events;

    static SkinAnimationFile read(ByteView bytes, ReaderOf reader = ReaderOf::k_engine);
    Bytes write() const;
    friend bool operator==(const SkinAnimationFile&, const SkinAnimationFile&) = default;
};

/// Moves a whole model of a stage, by the stage's clock.
struct ModelAnimationFile {
    std::array<float, 2> header{}; ///< Not used.
    FVec3Track position;
    FQuatTrack rotation;

    static ModelAnimationFile read(ByteView bytes, ReaderOf reader = ReaderOf::k_engine);
    Bytes write() const;
    friend bool operator==(const ModelAnimationFile&, const ModelAnimationFile&) = default;
};
