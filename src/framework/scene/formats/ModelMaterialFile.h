#pragma once

#include "framework/files/Bytes.h"
#include "framework/scene/formats/FTrack.h"

#include <cstdint>
#include <functional>

/// A scene material as it is stored: the lit colours, the shader's two mixing colours, an opacity track, and the
/// textures and flip books that it draws with, each with its texture-coordinate tracks. Not the engine's material:
/// the two share their first colours and little else.
struct ModelMaterialFile {
    struct Texture {
        std::uint32_t slot = 0; ///< Which of the shading's texture slots it fills: a `TextureRole`.
        std::string name;
        FUVTrack coordinates;

        friend bool operator==(const Texture&, const Texture&) = default;
    };
    struct Animation {
        std::uint32_t slot = 0;            ///< The flip book's role, in place of that of its file.
        std::string name;                  ///< Of a texture-animation file.
        std::vector<FUVTrack> coordinates; ///< One for each texture of the animation.

        friend bool operator==(const Animation&, const Animation&) = default;
    };

    FVector3 diffuse;
    FVector3 ambient;
    FVector3 specular;
    /// Stored with the material, but nothing draws with them.
    FVector3 extraColor;
    float extraA = 0;
    float power = 0;
    float extraB = 0;
    std::uint32_t extraC = 0;

    /// Added to the frames of the material's flip books.
    std::uint32_t frameOffset = 0;
    /// The mixing colours are stored only when the material mixes.
    bool mixed = false;
    FVector3 mixColor1;
    FVector3 mixColor2;
    /// Only its value at frame 0 counts.
    FFloatTrack opacity;
    std::vector<Texture> textures;
    std::vector<Animation> animations;

    /// The file does not say how many textures a flip book has, so the reader must be told. It asks once for each
    /// flip book, in order.
    using TextureCount = std::function<std::size_t(const std::string& animationName)>;
    static ModelMaterialFile read(ByteView bytes, const TextureCount& textureCount);
    Bytes write() const;
    /// The material's part of a container's entry, in which value C is a number.
    static ModelMaterialFile readEntry(ByteView bytes, const TextureCount& textureCount);
    Bytes writeEntry() const;
    friend bool operator==(const ModelMaterialFile&, const ModelMaterialFile&) = default;
};
