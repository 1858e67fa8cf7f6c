#include "contentc/Compilers.h"

#include "contentc/Project.h"
#include "contentc/banks/BankSet.h"
#include "contentc/bonus/BonusCompiler.h"
#include "contentc/products/ProductCompiler.h"
#include "contentc/scene/CastCompiler.h"
#include "contentc/scene/SceneCompiler.h"
#include "contentc/sound/Sound.h"

namespace contentc {
namespace {

/// `content/files` holds what goes into the main archive as it is.
void planFolder(Project& project, const std::string& folder)
{
    const Sources& sources = project.sources();
    for (const std::string& path : sources.files(folder, ""))
        project.jobs().addFile({path.substr(path.find('/') + 1), toBytes(asBytes(sources.text(path)))});
    for (const std::string& inner : sources.folders(folder))
        planFolder(project, inner);
}

constexpr Compiler k_compilers[] = {
    {"banks", planBanks},
    {"sounds", planSoundLibrary},
    {"files", [](Project& project) { planFolder(project, "files"); }},
    {"products", planProducts},
    {"bonus", planBonusVideos},
    {"cast", planCast},
    {"scenes", planScenes},
};

} // namespace

std::span<const Compiler> compilers()
{
    return k_compilers;
}

} // namespace contentc
