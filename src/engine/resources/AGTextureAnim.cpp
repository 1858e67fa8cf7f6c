#include "engine/resources/AGTextureAnim.h"

#include "engine/resources/AGResourceManager.h"
#include "framework/core/Hash.h"
#include "framework/scene/formats/TextureAnimFile.h"

void AGTextureAnim::load(ByteView bytes, AGResourceManager& resources)
{
    TextureAnimFile file = TextureAnimFile::read(bytes);
    for (const std::string& name : file.textures)
        m_textures.push_back(resources.load<AGTexture>(name));
    m_names = std::move(file.names);
    m_clock.setFrameCount(static_cast<float>(file.frameCount));
    m_clock.setSpeed(file.speed);
    m_clock.setFrameRate(file.framesPerSecond);
}

void AGTextureAnim::update(int elapsedMs)
{
    m_clock.update(elapsedMs);
    const float frame = m_frameOverride ? static_cast<float>(*m_frameOverride) : m_clock.frame();
    const auto named = std::ranges::find(m_textures, ::hashName(m_names.sample(frame)), &AGResource::nameHash);
    if (named != m_textures.end())
        m_current = named->get();
}
