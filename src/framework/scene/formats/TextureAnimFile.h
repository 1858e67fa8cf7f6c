#pragma once

#include "framework/files/Bytes.h"
#include "framework/scene/formats/FTrack.h"
#include "framework/scene/formats/ReaderOf.h"

#include <cstdint>

/// Flips between textures, in a loop. As a digit of a display, frames 0 to 9 are the digits, 10 is blank and 11 the
/// dollar sign.
struct TextureAnimFile {
    std::int32_t slot = 0; ///< The role of its textures on a scene material; the engine has no use for it.
    std::vector<std::string> textures;
    FNameTrack names; ///< Which of `textures` shows from each frame on, spelt the same.
    std::uint32_t frameCount = 0;
    float speed = 1;
    float framesPerSecond = 30;

    static TextureAnimFile read(ByteView bytes, ReaderOf reader = ReaderOf::k_engine);
    Bytes write() const;
    /// The form of a container's entry: no frame rate.
    static TextureAnimFile readEntry(ByteView bytes);
    Bytes writeEntry() const;
    friend bool operator==(const TextureAnimFile&, const TextureAnimFile&) = default;
};
