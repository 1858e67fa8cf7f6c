#include "contentc/Compilers.h"

#include "contentc/CommandLine.h"
#include "contentc/Project.h"
#include "contentc/banks/BankSet.h"
#include "contentc/bonus/BonusCompiler.h"
#include "contentc/products/ProductCompiler.h"
#include "contentc/scene/CastCompiler.h"
#include "contentc/scene/SceneCompiler.h"
#include "contentc/sound/Sound.h"

#include <algorithm>
#include <iterator>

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

std::vector<Compiler> chosenCompilers(const CommandLine& commandLine)
{
    if (!commandLine.has("only"))
        return {std::begin(k_compilers), std::end(k_compilers)};
    std::string names;
    for (const Compiler& compiler : k_compilers)
        names += (names.empty() ? "" : " ") + std::string(compiler.name);
    const std::vector<std::string> only = commandLine.list("only");
    if (only.empty() || commandLine.value("out").empty())
        Location().fail("--only makes archives of a part of the content: give it some of {}, and --out FOLDER", names);
    for (const std::string& name : only) {
        if (!listHolds(names, name))
            Location().fail("--only takes names of compilers, not '{}': {}", name, names);
    }
    std::vector<Compiler> chosen;
    std::ranges::copy_if(k_compilers, std::back_inserter(chosen),
                         [&](const Compiler& compiler) { return std::ranges::count(only, compiler.name) > 0; });
    return chosen;
}

} // namespace contentc
