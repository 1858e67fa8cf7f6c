#pragma once

#include "engine/animation/AGTrack.h"
#include "framework/files/Bytes.h"

#include <cstdint>
#include <functional>

/// What a mesh is drawn with: the first of its texture animations if it has any, else the first of its textures.
struct MaterialFile {
    struct Texture {
        std::string name; ///< Of a PNG or ".pic" file.
        std::int32_t slot = 0;
        AGTrackUV coordinates;

        friend bool operator==(const Texture&, const Texture&) = default;
    };
    struct Animation {
        std::string name;
        std::vector<AGTrackUV> coordinates; ///< One, which may be empty, for each texture of the animation.
        std::int32_t slot = 0;

        friend bool operator==(const Animation&, const Animation&) = default;
    };

    /// The engine uses none of these four: every material reflects half the light.
    FVector3 diffuse{0.5f, 0.5f, 0.5f};
    FVector3 ambient{0.5f, 0.5f, 0.5f};
    FVector3 specular;
    float power = 0;

    /// Only frame 0 counts, and only on a lit mesh without vertex colours. With no key it is 0: invisible.
    AGTrackFloat opacity;
    std::vector<Texture> textures;
    std::vector<Animation> animations;

    /// The file does not say how many textures an animation has, so the reader must be told. It asks once for each
    /// animation, in order.
    using TextureCount = std::function<std::size_t(const std::string& animationName)>;
    static MaterialFile read(ByteView bytes, const TextureCount& textureCount);
    Bytes write() const;
    friend bool operator==(const MaterialFile&, const MaterialFile&) = default;
};
