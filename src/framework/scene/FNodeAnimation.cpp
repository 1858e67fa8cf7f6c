#include "framework/scene/FNodeAnimation.h"

#include "framework/core/FDebug.h"
#include "framework/scene/FPlayController.h"

void FNodeAnimation::load(std::string_view path)
{
    const std::optional<Bytes> bytes = readFile(path);
    try {
        if (bytes)
            m_file = ModelAnimationFile::read(*bytes);
    } catch (const FDebug::LoomcraftException&) {
        m_file = {};
    }
}

FMatrix4 FNodeAnimation::worldMatrixAt(const FPlayController& controller) const
{
    const float frame = controller.currentFrame();
    FMatrix4 world = quaternionToMatrix(m_file.rotation.sample(frame, FQuaternion()));
    world.setTranslation(m_file.position.sample(frame));
    return world;
}
