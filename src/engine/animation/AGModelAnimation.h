#pragma once

#include "engine/resources/AGResource.h"
#include "framework/scene/formats/AnimationFile.h"

/// A rotation, then a move.
inline FMatrix4 makePlacement(const FQuaternion& rotation, FVector3 position)
{
    FMatrix4 matrix = quaternionToMatrix(rotation);
    matrix.setTranslation(position);
    return matrix;
}

/// Moves a whole model of a stage.
class AGModelAnimation final : public AGResource {
public:
    static constexpr AGResourceType k_type = AGResourceType::k_modelAnimation;

    /// A track without keys leaves that part of `placement`, the model's turn or its place, as it is.
    FMatrix4 sample(float frame, const FMatrix4& placement) const
    {
        FMatrix4 sampled = m_file.rotation.isEmpty() ? placement : quaternionToMatrix(m_file.rotation.sample(frame));
        sampled.setTranslation(m_file.position.sample(frame, placement.translation()));
        return sampled;
    }

private:
    void load(ByteView bytes, AGResourceManager&) override { m_file = ModelAnimationFile::read(bytes); }

    ModelAnimationFile m_file;
};
