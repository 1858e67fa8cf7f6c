#include "framework/scene/FTextureAnimation.h"

#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/formats/TextureAnimFile.h"

FTextureAnimation::FTextureAnimation(FSceneResourceCache& cache) : FSceneResource(cache) {}

FTextureAnimation::~FTextureAnimation() = default;

void FTextureAnimation::load(std::string_view path)
{
    if (std::optional<TextureAnimFile> file = readFileAs<TextureAnimFile>(path))
        take(*file, nullptr);
}

void FTextureAnimation::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    const std::optional<ByteView> entry = container.entry(id);
    if (!entry)
        return;
    try {
        TextureAnimFile file = TextureAnimFile::readEntry(*entry);
        take(file, &container);
    } catch (const FDebug::LoomcraftException&) {
    }
}

void FTextureAnimation::take(TextureAnimFile& file, const FResourceContainer* container)
{
    m_role = static_cast<TextureRole>(file.slot);
    for (const std::string& name : file.textures)
        if (auto* texture = container ? cache().createTextureFromContainer(name, *container)
                                      : cache().getOrCreate<FSceneTexture>(name)) {
            texture->setRole(m_role);
            m_textures.push_back(texture);
        }
    m_names = std::move(file.names);

    m_controller.state = FPlayController::State::k_running;
    m_controller.frame = 0;
    m_controller.time = 0;
    m_controller.speed = file.speed;
    m_controller.fps = 30;
    m_controller.setFrameCount(static_cast<float>(file.frameCount));
    m_controller.mode = FPlayController::Mode::k_loop;
}

void FTextureAnimation::releaseReferences()
{
    for (const FSceneTexture* texture : m_textures)
        cache().release(*texture);
    m_textures.clear();
}
