#pragma once

#include "contentc/sound/Layer.h"

namespace contentc {

/// `tone HERTZ...`: sine waves that glide through the frequencies.
Wave makeTone(Layer& layer);
/// `noise HERTZ...`: a band of noise that does the same.
Wave makeNoise(Layer& layer);

} // namespace contentc
