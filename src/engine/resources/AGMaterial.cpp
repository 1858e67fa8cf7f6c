#include "engine/resources/AGMaterial.h"

#include "engine/formats/MaterialFile.h"
#include "engine/resources/AGResourceManager.h"

#include <utility>

void AGMaterial::load(ByteView bytes, AGResourceManager& resources)
{
    MaterialFile file = MaterialFile::read(bytes, [&](const std::string& name) {
        return m_animations.emplace_back(resources.load<AGTextureAnim>(name))->textures().size();
    });
    m_opacity = file.opacity.sample(0);

    for (MaterialFile::Texture& record : file.textures)
        m_textures.emplace_back(resources.load<AGTexture>(record.name))
            ->offerCoordinates(std::move(record.coordinates));
    if (!m_animations.empty())
        m_textures.clear();
    for (std::size_t i = 0; i < m_animations.size(); ++i) {
        auto coordinates = file.animations[i].coordinates.begin();
        for (const FHandle<AGTexture>& texture : m_animations[i]->textures())
            m_textures.emplace_back(texture)->offerCoordinates(std::move(*coordinates++));
    }
}

void AGMaterial::apply(int elapsedMs)
{
    if (std::exchange(m_reload, false))
        for (const FHandle<AGTexture>& texture : m_textures)
            texture->uploadPalettized();
    for (const FHandle<AGTextureAnim>& animation : m_animations)
        animation->update(elapsedMs);
}

AGTexture* AGMaterial::texture() const
{
    if (!m_animations.empty())
        return m_animations.front()->currentTexture();
    return m_textures.empty() ? nullptr : m_textures.front().get();
}
