#pragma once

#include "framework/files/Bytes.h"
#include "framework/scene/formats/FTrack.h"
#include "framework/scene/formats/ReaderOf.h"

/// A ".cam" file: a flight at 30 frames a second, with +y up. A moving track needs a key at the frame count.
struct CameraFile {
    std::uint32_t frameCount = 0;
    FVec3Track eye;
    FVec3Track target;
    FFloatTrack fieldOfView; ///< Vertical, in degrees. At least one key.

    static CameraFile read(ByteView bytes, ReaderOf reader = ReaderOf::k_engine);
    Bytes write() const;
    friend bool operator==(const CameraFile&, const CameraFile&) = default;
};
