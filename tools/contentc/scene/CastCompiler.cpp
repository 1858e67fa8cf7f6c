#include "contentc/scene/CastCompiler.h"

#include "contentc/Project.h"
#include "contentc/scene/CastWords.h"

#include <algorithm>

namespace contentc {
namespace {

int kindThatUnlocks(const CastFiles& cast, Sex sex, ItemCategory category, int item)
{
    const auto found = std::ranges::find_if(cast.unlocks, [&](const UnlockRecord& unlock) {
        return unlock.sex == sex && unlock.category == category && unlock.item == item;
    });
    return found == cast.unlocks.end() ? k_unlockNone : found->kind;
}

void addUnlocks(CastFiles& cast, const Node& line)
{
    line.expect(4, Node::k_any);
    for (std::size_t i = 3; i < line.arguments.size(); ++i) {
        const UnlockRecord unlock{line.integer(0), sexOf(line, 1), categoryOf(line, 2), line.integer(i)};
        if (unlock.kind < k_unlockStarting || unlock.kind >= k_unlockFirstCodeWord + k_codeWordCount)
            line.fail("there is no kind {}", unlock.kind);
        if (unlock.item < 0 || unlock.item >= k_itemsPerCategory)
            line.fail("there is no item {}", unlock.item);
        if (kindThatUnlocks(cast, unlock.sex, unlock.category, unlock.item) != k_unlockNone)
            line.fail("item {} is already given", unlock.item);
        cast.unlocks.push_back(unlock);
    }
}

void addPreset(CastFiles& cast, const Node& line)
{
    const AvatarRecord& look = cast.presetLooks.emplace_back(readLook(line));
    for (const ItemCategory category : k_itemCategories) {
        if (kindThatUnlocks(cast, look.sex(), category, look.item(category)) != k_unlockStarting)
            line.fail("its {} is not a starting item", k_categoryWords[category - k_itemHairstyle]);
    }
}

} // namespace

CastFiles readCast(const Nodes& lines)
{
    CastFiles cast;
    for (const Node& line : lines) {
        if (line.keyword == "computer")
            cast.computerCharacters.push_back(readLook(line));
        else if (line.keyword == "unlock")
            addUnlocks(cast, line);
        else if (line.keyword != "preset")
            line.fail("expected computer, preset or unlock");
    }
    for (const Node& line : lines) {
        if (line.keyword == "preset")
            addPreset(cast, line);
    }
    return cast;
}

void planCast(Project& project)
{
    const Nodes lines = project.sources().read(project.sources().files("cast"));
    if (lines.empty())
        return;
    CastFiles cast = readCast(lines);
    if (cast.presetLooks.size() != CastFiles::k_presetCount)
        lines.front().fail("there must be {} presets", CastFiles::k_presetCount);
    for (const auto& [name, text] : cast.write())
        project.jobs().addFile({std::string(name), toBytes(asBytes(text))}, lines.front().where);
}

} // namespace contentc
