#pragma once

#include "contentc/scene/Rasteriser.h"
#include "contentc/scene/Stage.h"

namespace contentc {

/// Takes one picture of compiled models, lit and shaded as the engine would.
class Studio final {
public:
    Studio(FSize size, const CameraFile& camera, float frame = 0, const LightFile& light = figureLight());

    /// `bones` are skinning matrices; without them the model is at rest. Materials are looked up in the files.
    void draw(const ModelFile& model, const SceneFiles& files, std::span<const FMatrix4> bones = {});
    /// How far a model's origin lies along the line of sight.
    float depthOf(const ModelFile& model) const { return (model.localMatrix * m_view).translation().z; }
    Bitmap picture() const { return m_rasteriser.picture(); }

private:
    Rasteriser m_rasteriser;
    FMatrix4 m_view;
    float m_frame;
    LightFile m_light;
};

/// The skinning matrices of a skeleton whose bones have these matrices relative to their parents.
std::vector<FMatrix4> skinningOf(const SkeletonFile& skeleton, std::vector<FMatrix4> bones);
/// The same at a frame of a clip.
std::vector<FMatrix4> skinningOf(const SkeletonFile& skeleton, const SkinAnimationFile& clip, float frame);

/// The matrix of a bone or a model at a frame.
FMatrix4 placeAt(const FVec3Track& position, const FQuatTrack& rotation, float frame);

} // namespace contentc
