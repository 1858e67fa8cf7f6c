#pragma once

#include "framework/media/image/Bitmap.h"

namespace contentc {

/// A JPEG that the game can read: baseline, 4:4:4, without restart markers. Alpha is dropped.
Bytes encodeJpeg(const Bitmap& picture, int quality = 92);

} // namespace contentc
