#pragma once

#include <string>

namespace contentc {

/// What the output of a job depends on beside its sources and recipe: the shared libraries that this compiler runs
/// on, the speech programs that it calls, the sound font and the fonts that fontconfig offers. Each is told by its
/// path, size and time of change, and the programs by their versions, all of which an upgrade of their package
/// changes, so that a cache kept from one build to the next never hands back what the system before made. The same
/// on every call, and dear only on the first.
const std::string& systemTools();

} // namespace contentc
