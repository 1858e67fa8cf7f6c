#pragma once

#include "framework/core/FMath.h"
#include "framework/files/Bytes.h"
#include "framework/scene/formats/ReaderOf.h"

#include <cstdint>

/// A ".skl" file: at least one bone, each after its parent. The first is a root whatever it says.
struct SkeletonFile {
    static constexpr std::uint16_t k_noParent = 255;

    struct Bone {
        std::uint32_t nameHash = 0;
        FMatrix4 bindMatrix; ///< From the model's space to the bone's, in the pose that the model was made in.
        std::uint16_t parent = k_noParent;

        friend bool operator==(const Bone&, const Bone&) = default;
    };

    std::vector<Bone> bones;

    static SkeletonFile read(ByteView bytes, ReaderOf reader = ReaderOf::k_engine);
    Bytes write() const;
    friend bool operator==(const SkeletonFile&, const SkeletonFile&) = default;
};
