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

    /// With no position keys the model stays at `position`.
    FMatrix4 sample(float frame, FVector3 position) const
    {
        return makePlacement(m_file.rotation.sample(frame), m_file.position.sample(frame, position));
    }

private:
    void load(ByteView bytes, AGResourceManager&) override { m_file = ModelAnimationFile::read(bytes); }

    ModelAnimationFile m_file;
};
