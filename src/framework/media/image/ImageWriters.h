#pragma once

#include "framework/media/image/Bitmap.h"

#include <optional>

/// Writers of the picture files. A trim record, if given, says where the image lies in a larger picture.

Bytes writePng(const Bitmap& image, const std::optional<TrimRecord>& trim = {});
/// Leaves out the transparent border, but for one pixel that keeps the edges smooth when the picture is scaled.
Bytes writeTrimmedPng(const Bitmap& image);
/// Only the alpha, as a gray PNG, which reads back as white with that alpha.
Bytes writeAlphaPng(const Bitmap& image, const std::optional<TrimRecord>& trim = {});

/// `jpeg` is a baseline JPEG of three components, subsampled alike both ways, without restart markers.
Bytes writeJpeg(ByteView jpeg, const std::optional<TrimRecord>& trim = {});
/// A ".j32": the colours of `jpeg` with the alpha of `image`, which has the same size.
Bytes writeJpeg32(ByteView jpeg, const Bitmap& image, const std::optional<TrimRecord>& trim = {});
