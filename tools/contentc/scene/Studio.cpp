#include "contentc/scene/Studio.h"

#include "contentc/scene/Space.h"
#include "engine/formats/MaterialFile.h"
#include "framework/media/image/Png.h"
#include "framework/scene/formats/TextureAnimFile.h"

namespace contentc {
namespace {

/// A digit shows the frame of its place in the model, so that a display can be seen to read the right way round.
Bitmap textureOf(const SceneFiles& files, const std::string& materialName, float frame, std::size_t place)
{
    TextureAnimFile animation;
    const MaterialFile material = MaterialFile::read(files.get(materialName), [&](const std::string& name) {
        return (animation = TextureAnimFile::read(files.get(name))).textures.size();
    });
    const float shown =
        std::fmod(animation.speed > 0 ? frame : static_cast<float>(place), static_cast<float>(animation.frameCount));
    BigEndianReader reader(
        files.get(material.animations.empty() ? material.textures.front().name : animation.names.sample(shown)));
    return toBitmap(decodePng(reader));
}

FPointF sphereCoordinates(FVector3 place, FVector3 normal)
{
    const FVector3 ray = unit(place) - normal * (2 * dot(unit(place), normal));
    const float size = std::max(2 * length(ray - FVector3{0, 0, 1}), 1e-6f);
    return {.5f + ray.x / size, .5f - ray.y / size};
}

FVector3 lightOn(FVector3 normal, const LightFile& light)
{
    const FVector3 sum =
        (FVector3{.5f, .5f, .5f} + light.ambient + light.diffuse * std::max(0.f, -dot(normal, light.direction))) * .5f;
    return {std::min(sum.x, 1.f), std::min(sum.y, 1.f), std::min(sum.z, 1.f)};
}

} // namespace

Studio::Studio(FSize size, const CameraFile& camera, float frame, const LightFile& light)
    : m_rasteriser(size, camera.fieldOfView.sample(std::min<float>(frame, camera.frameCount))),
      m_frame(frame),
      m_light(light)
{
    const float shown = std::min<float>(frame, camera.frameCount);
    m_view = makeLookAt(camera.target.sample(shown), camera.eye.sample(shown), {0, 1, 0});
}

void Studio::draw(const ModelFile& model, const SceneFiles& files, std::span<const FMatrix4> bones)
{
    std::vector<FVector3> positions = model.positions;
    std::vector<FVector3> normals = model.normals;
    for (const ModelFile::SkinRecord& record : bones.empty() ? decltype(model.skin)() : model.skin) {
        positions[record.position] = normals[record.position] = {};
        for (std::size_t i = 0; i < record.boneCount; ++i) {
            positions[record.position] +=
                transformPoint(model.positions[record.position], bones[record.bones[i]]) * record.weights[i];
            normals[record.position] +=
                transformDirection(model.normals[record.position], bones[record.bones[i]]) * record.weights[i];
        }
    }

    const FMatrix4 modelView = model.localMatrix * m_view;
    for (const ModelFile::Mesh& mesh : model.meshes) {
        std::vector<Rasteriser::Corner> corners;
        for (std::size_t i = 0; i < mesh.vertexIndices.size(); ++i) {
            const FVector3 place = transformPoint(positions[mesh.vertexIndices[i]], modelView);
            const FVector3 normal = unit(transformDirection(normals[mesh.vertexIndices[i]], modelView));
            const bool isPainted = !mesh.colorIndices.empty();
            const FColor paint = isPainted ? FColor::fromArgb(model.colors[mesh.colorIndices[i]]) : k_white;
            corners.push_back({place,
                               mesh.blend == ModelFile::k_sphereMap ? sphereCoordinates(place, normal)
                                                                    : model.coordinates[mesh.coordinateIndices[i]],
                               isPainted ? toVector(paint) : lightOn(normal, m_light), paint.a / 255.f});
        }
        const Bitmap texture =
            textureOf(files, mesh.material, m_frame, static_cast<std::size_t>(&mesh - model.meshes.data()));
        const std::vector<std::uint16_t>& order = mesh.triangleIndices;
        for (std::size_t i = 0; i < order.size(); i += 3)
            m_rasteriser.draw({corners[order[i]], corners[order[i + 1]], corners[order[i + 2]]}, texture,
                              mesh.blend == ModelFile::k_additive);
    }
}

std::vector<FMatrix4> skinningOf(const SkeletonFile& skeleton, std::vector<FMatrix4> bones)
{
    for (std::size_t i = 1; i < bones.size(); ++i)
        bones[i] = bones[i] * bones[skeleton.bones[i].parent];
    for (std::size_t i = 0; i < bones.size(); ++i)
        bones[i] = skeleton.bones[i].bindMatrix * bones[i];
    return bones;
}

std::vector<FMatrix4> skinningOf(const SkeletonFile& skeleton, const SkinAnimationFile& clip, float frame)
{
    std::vector<FMatrix4> bones(skeleton.bones.size());
    for (const SkinAnimationFile::BoneTrack& track : clip.tracks)
        bones[track.bone] = placeAt(track.position, track.rotation, std::fmod(frame, clip.frameCount));
    return skinningOf(skeleton, std::move(bones));
}

FMatrix4 placeAt(const FVec3Track& position, const FQuatTrack& rotation, float frame)
{
    FMatrix4 matrix = quaternionToMatrix(rotation.sample(frame));
    matrix.setTranslation(position.sample(frame));
    return matrix;
}

} // namespace contentc
