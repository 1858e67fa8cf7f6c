#include "framework/scene/FNodeAnimation.h"

#include "framework/scene/FPlayController.h"

void FNodeAnimation::load(std::string_view path)
{
    m_file = readFileAs<ModelAnimationFile>(path).value_or(ModelAnimationFile());
}

void FNodeAnimation::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    if (const std::optional<ByteView> entry = container.entry(id))
        m_file = parseAs<ModelAnimationFile>(after(*entry, 8)).value_or(ModelAnimationFile());
}

FMatrix4 FNodeAnimation::worldMatrixAt(const FPlayController& controller) const
{
    const float frame = controller.currentFrame();
    FMatrix4 world = quaternionToMatrix(m_file.rotation.sample(frame, FQuaternion()));
    world.setTranslation(m_file.position.sample(frame));
    return world;
}
