#include "engine/scene/AGModel.h"

#include "engine/animation/AGModelAnimation.h"
#include "engine/animation/AGSkin.h"
#include "engine/resources/AGResourceManager.h"
#include "engine/scene/AGLight.h"

#include <bit>
#include <ranges>

void AGModel::load(ByteView bytes, AGResourceManager& resources)
{
    const ModelFile file = ModelFile::read(bytes);
    m_pool = AGVertexBuffer(file);
    for (const ModelFile::Mesh& record : file.meshes)
        m_meshes.emplace_back(file, record, resources.load<AGMaterial>(record.material));
    m_localMatrix = file.localMatrix;
    m_attachBoneHash = file.attachBoneHash;
    m_attachModelHash = file.attachModelHash;
    m_transparent = file.transparent;
}

void AGModel::setSkeleton(FHandle<AGSkin> skeleton)
{
    if (skeleton)
        skeleton->checkHasBones(m_pool.bonesNeeded(), *this);
    m_skeleton = std::move(skeleton);
    m_skinnedRevision.reset();
}

void AGModel::setAnimation(FHandle<const AGModelAnimation> animation, FHandle<const AGController> clock)
{
    m_animation = std::move(animation);
    m_clock = std::move(clock);
}

void AGModel::update(int elapsedMs, const FMatrix4& view)
{
    if (!m_visible)
        return;
    if (m_animation)
        m_localMatrix = m_animation->sample(m_clock->frame(), m_localMatrix);
    if (const FHandle<AGModel> target = m_attachTarget.lock())
        m_localMatrix = target->localMatrix();

    m_modelView = m_localMatrix * view;
    if (m_skeleton) {
        m_skeleton->update(elapsedMs);
        if (m_attachBoneHash != 0)
            m_modelView = m_skeleton->findBoneMatrix(m_attachBoneHash) * m_modelView;
    }
    for (const AGMesh& mesh : m_meshes)
        mesh.material().apply(elapsedMs);
}

void AGModel::prepare(platform::DrawingDevice& device)
{
    createDeviceObjects(device);
    if (std::ranges::any_of(m_meshes, &AGMesh::hasBuffers))
        followSkeleton();
}

void AGModel::draw(platform::DrawingDevice& device, const FMatrix4& projection, const FRect& area)
{
    prepare(device);
    if (std::ranges::none_of(m_meshes, &AGMesh::hasBuffers))
        return;
    // What the camera has turned away from, or what lies outside the part that is drawn again, still costs the driver
    // all its vertices and triangles, though none of them can reach a pixel. A figure is skinned anew every frame, so
    // its box is taken whole; a mesh of anything else keeps the box of its points, which is worth testing only against
    // a part: the stages lie nearly all in their cameras' views.
    const FRect viewport = device.viewport();
    const FRect drawn = area.isEmpty() ? viewport : area.intersected(viewport);
    const FMatrix4 toView = m_modelView * projection;
    const bool isSkinned = m_skeleton && m_pool.hasSkin();
    if (isSkinned && liesOutside(m_pool.bounds(), toView, viewport, drawn))
        return;

    const platform::MeshState state = meshState(projection);
    for (const AGMesh& mesh : m_meshes)
        if (isSkinned || area.isEmpty() || !liesOutside(mesh.bounds(), toView, viewport, drawn))
            mesh.draw(device, state);
}

bool AGModel::isOpaque(platform::DrawingDevice& device, const FMatrix4& projection) const
{
    const platform::MeshState state = meshState(projection);
    return std::ranges::all_of(m_meshes, [&](const AGMesh& mesh) { return mesh.isOpaque(device, state); });
}

platform::MeshState AGModel::meshState(const FMatrix4& projection) const
{
    return {.modelView = m_modelView.m, .projection = projection.m, .light = m_light ? &m_light->light() : nullptr};
}

void AGModel::createDeviceObjects(platform::DrawingDevice& device)
{
    if (m_hasDeviceObjects)
        return;
    for (AGMesh& mesh : m_meshes)
        mesh.createBuffers(device, m_pool);
    m_hasDeviceObjects = true;
}

void AGModel::followSkeleton()
{
    if (!m_skeleton || !m_pool.hasSkin() || m_skinnedRevision == m_skeleton->revision())
        return;
    m_skinnedRevision = m_skeleton->revision();
    m_pool.skin(*m_skeleton);
    for (AGMesh& mesh : m_meshes)
        mesh.updateSkinnedVertices(m_pool);
}

std::vector<std::uint32_t> AGModel::look() const
{
    std::vector<std::uint32_t> look;
    // Every frame for every model: taken at its full size at once, rather than grown as it goes.
    look.reserve(m_modelView.m.size() + 6 + 3 * m_meshes.size());
    const auto add = [&](const void* pointer) {
        const auto bits = reinterpret_cast<std::uint64_t>(pointer);
        look.insert(look.end(), {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)});
    };
    for (const float value : m_modelView.m)
        look.push_back(std::bit_cast<std::uint32_t>(value));
    add(m_light.get());
    add(m_skeleton.get());
    const std::uint64_t skinned = m_skinnedRevision.value_or(~std::uint64_t{0});
    look.insert(look.end(), {static_cast<std::uint32_t>(skinned), static_cast<std::uint32_t>(skinned >> 32)});
    for (const AGMesh& mesh : m_meshes) {
        const AGTexture* texture = mesh.texture();
        add(texture);
        look.push_back(texture ? texture->revision() : 0);
    }
    return look;
}

namespace {

/// Where triangles between these points can reach through `m`, the model's place and then the projection (rows are
/// vectors).
template <class Points>
AGModel::Reach projectedReach(const std::array<float, 16>& m, const FRect& viewport, const Points& points)
{
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    float nearest = INFINITY, farthest = -INFINITY;
    for (const FVector3 p : points) {
        const float w = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
        // A corner behind the eye can throw its triangles anywhere.
        if (!(w > 1e-4f))
            return {viewport};
        const float x = (p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]) / w;
        const float y = (p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]) / w;
        const float z = (p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]) / w;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, -y);
        bottom = std::max(bottom, -y);
        nearest = std::min(nearest, z);
        farthest = std::max(farthest, z);
    }
    if (left > right)
        return {};
    // From -1 to 1 across the viewport, with two pixels to spare for the rounding of the driver's rasteriser.
    constexpr float k_spare = 2;
    const auto across = [](float from, int start, int length) {
        return static_cast<float>(start) + (from + 1) / 2 * static_cast<float>(length);
    };
    const auto clamped = [](float value) { return static_cast<int>(std::clamp(value, -1e6f, 1e6f)); };
    const FRect area{clamped(std::floor(across(left, viewport.left, viewport.width()) - k_spare)),
                     clamped(std::floor(across(top, viewport.top, viewport.height()) - k_spare)),
                     clamped(std::ceil(across(right, viewport.left, viewport.width()) + k_spare)),
                     clamped(std::ceil(across(bottom, viewport.top, viewport.height()) + k_spare))};
    // What the near and far planes clip away draws nothing.
    return {area.intersected(viewport), std::max(nearest, 0.0f), std::min(farthest, 1.0f)};
}

} // namespace

AGModel::Reach AGModel::reach(const FMatrix4& projection, const FRect& viewport) const
{
    if (std::ranges::none_of(m_meshes, &AGMesh::hasBuffers))
        return {};
    return projectedReach((m_modelView * projection).m, viewport,
                          m_pool.points() | std::views::transform(&AGVertexBuffer::Point::position));
}

bool AGModel::liesOutside(const std::pair<FVector3, FVector3>& box, const FMatrix4& toView, const FRect& viewport,
                          const FRect& area)
{
    const auto [low, high] = box;
    std::array<FVector3, 8> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
    return projectedReach(toView.m, viewport, corners).area.intersected(area).isEmpty();
}
