#pragma once

#include <set>
#include <string>

namespace contentc {

/// What the output of a job depends on beside its sources and recipe: this compiler's own code, by the digest of its
/// sources that the build takes, the shared libraries that it runs on, the speech programs that it calls, the sound
/// font and the fonts that fontconfig offers. Each file is told by its path, size and time of change, and the
/// programs by their versions, all of which an upgrade of their package changes, so that a cache kept from one build
/// to the next never hands back what another compiler or the system before made. The same on every call, and dear
/// only on the first.
const std::string& systemTools();
/// The files that `systemTools` tells and the font folders, which the build watches as it watches the sources.
const std::set<std::string>& systemToolFiles();

} // namespace contentc
