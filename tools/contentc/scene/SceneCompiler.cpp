#include "contentc/scene/SceneCompiler.h"

#include "contentc/Project.h"
#include "contentc/scene/Stage.h"

namespace contentc {
namespace {

void addJob(Project& project, std::string name, std::vector<std::string> inputs, const Node& source,
            std::function<Output()> make)
{
    project.jobs().add({.name = std::move(name),
                        .recipe = k_sceneRecipe,
                        .inputs = std::move(inputs),
                        .where = source.where,
                        .run = [make = std::move(make)](const std::vector<Output>&) { return make(); }});
}

void planAvatars(Project& project, const std::shared_ptr<const Wardrobe>& wardrobe)
{
    for (const Sex sex : {Sex::k_female, Sex::k_male}) {
        const std::string_view word = k_sexWords[static_cast<std::size_t>(sex)];
        addJob(project, fmt::format("{} avatars", word), {wardrobe->digest()}, wardrobe->base(plainLook(sex, 1)),
               [=] { return wardrobe->makeModels(sex).output(); });
        for (const std::string_view attitude : k_attitudeWords) {
            const Node* kit = &wardrobe->find("kit", {word, attitude});
            addJob(project, fmt::format("{} {} kit", attitude, word), {wardrobe->digest()}, *kit,
                   [=] { return wardrobe->makeKit(*kit).output(); });
        }
    }
}

} // namespace

void planScenes(Project& project)
{
    if (const std::shared_ptr<const Wardrobe> wardrobe = Wardrobe::read(project))
        planAvatars(project, wardrobe);
    for (const Stage& stage : Stage::readAll(project))
        addJob(project, stage.path(), stage.inputs(), stage.source(), [stage] { return stage.makeOutput(); });
}

} // namespace contentc
