#include "engine/scene/AGBackground.h"

#include "engine/AGEngine.h"
#include "engine/animation/AGModelAnimation.h"
#include "engine/animation/AGSkin.h"
#include "engine/animation/AGSkinAnimation.h"
#include "engine/formats/StageFile.h"
#include "engine/resources/AGFileManager.h"
#include "engine/scene/AGLight.h"
#include "engine/scene/AGModel.h"
#include "framework/core/Hash.h"

namespace {

int digitFrame(char character)
{
    constexpr int k_blankFrame = 10;
    constexpr int k_dollarFrame = 11;
    if (character == '_')
        return k_blankFrame;
    if (character == '$')
        return k_dollarFrame;
    return character >= '0' && character <= '9' ? character - '0' : 0;
}

} // namespace

void AGBackground::load(const std::string& name)
{
    AGResourceManager& resources = engine().resources();
    const auto file = AGFileManager::read<StageFile>(resources.basePath() + name);

    resources.loadTogether([&] {
        resources.readAhead(file.models);
        for (const std::string& model : file.models)
            m_models.push_back(resources.load<AGModel>(model));
    });
    for (const FHandle<AGModel>& model : m_models)
        if (model->attachModelHash() != 0)
            model->setAttachTarget(findModel(model->attachModelHash()));
    for (const StageFile::SkinnedModel& record : file.skinnedModels) {
        const auto skeleton = resources.load<AGSkin>(record.skeleton);
        skeleton->bindAnimation(resources.load<AGSkinAnimation>(record.animation));
        findModel(hashName(record.model))->setSkeleton(skeleton);
    }
    for (const StageFile::AnimatedModel& record : file.animatedModels)
        findModel(hashName(record.model))->setAnimation(resources.load<AGModelAnimation>(record.animation), m_clock);
    for (const std::string& light : file.lights)
        m_lights.push_back(resources.load<AGLight>(light));
    setClock(file.clock);
}

void AGBackground::loadEvents(const std::string& stagePath)
{
    setClock(AGFileManager::read<StageEventsFile>(stagePath.substr(0, stagePath.rfind('.')) + ".tev"));
}

void AGBackground::setClock(const StageEventsFile& settings)
{
    m_clock->configure(settings.events);
    m_clock->setFrameCount(settings.frameCount);
    m_clock->setFrameRate(settings.framesPerSecond);
}

void AGBackground::clear()
{
    // A scene that it was in forgets its models once they are gone, and until then no longer draws them.
    hideAll();
    m_models.clear();
    m_lights.clear();
}

FHandle<AGModel> AGBackground::findModel(std::uint32_t hash) const
{
    const auto model = std::ranges::find(m_models, hash, &AGResource::nameHash);
    return model == m_models.end() ? nullptr : *model;
}

void AGBackground::setVisible(bool visible)
{
    for (const FHandle<AGModel>& model : m_models)
        model->setVisible(visible);
}

void AGBackground::setDigitDisplay(std::string_view modelName, std::string_view text)
{
    const FHandle<AGModel> model = findModel(hashName(modelName));
    if (!model)
        return;
    const std::vector<AGMesh>& places = model->meshes();
    if (text.size() > places.size())
        text.remove_prefix(text.size() - places.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (const auto& animations = places[i].material().textureAnimations(); !animations.empty())
            animations.front()->setFrameOverride(digitFrame(text[i]));
}
