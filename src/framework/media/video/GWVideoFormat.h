#pragma once

#include <cstdint>

/// What the reader and the writer of ".gwvideo" files agree on. docs/formats.md has the layout.
namespace gwvideo {

inline constexpr int k_version = 8;
inline constexpr std::uint32_t k_maxFrames = 100000;
inline constexpr std::uint32_t k_maxKeyFrames = 250;
inline constexpr int k_maxFramesPerSecond = 100;

/// The first byte of a frame's record.
enum FrameType : std::uint8_t {
    k_firstFrameAgain = 0x00,
    k_empty = 0x03, ///< And all up to the first image type.
    k_png = 0x10,
    k_jpeg = 0x11,
    k_jpeg32 = 0x12,
    k_firstInvalid = 0x20,
};

/// Added to an image type: where the image's alpha is `k_unchangedAlpha`, the frame before shows through.
inline constexpr std::uint8_t k_deltaBit = 0x08;
inline constexpr std::uint8_t k_unchangedAlpha = 1;

} // namespace gwvideo
