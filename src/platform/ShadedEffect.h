#pragma once

#include "platform/DrawingDevice.h"

namespace platform {

/// The techniques and parameters that every device offers for its shaded draw, with the names, spelling and all, that
/// the scene's objects look them up by.
const ShadingEffect& shadedEffect();

} // namespace platform
