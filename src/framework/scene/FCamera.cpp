#include "framework/scene/FCamera.h"

#include "framework/core/Hash.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/FSkeleton.h"

namespace {

constexpr FVector3 k_up{0, 1, 0};

/// The whole angle whose half has the given tangent, in degrees.
float fieldOfViewFor(float halfTangent)
{
    return 2 * std::atan(halfTangent) * k_degreesPerRadian;
}

float halfTangentOf(float fieldOfView)
{
    return std::tan(fieldOfView * k_radiansPerDegree * 0.5f);
}

} // namespace

FCamera::FCamera(FSceneResourceCache& cache) : FSceneResource(cache)
{
    setFieldOfView(0, m_fieldOfViewY);
}

FCamera::~FCamera()
{
    unlink(m_mount, &FSceneModel::m_mounts);
    unlink(m_follow, &FSceneModel::m_followers);
}

void FCamera::load(std::string_view path)
{
    std::optional<CameraFile> file = readFileAs<CameraFile>(path);
    if (!file)
        return;
    m_path = std::move(*file);
    // A loaded flight plays once and stops on its last frame.
    m_controller = FPlayController();
    m_controller.mode = FPlayController::Mode::k_once;
    m_controller.setFrameCount(static_cast<float>(m_path.frameCount));
    m_eye = m_path.eye.sample(0, m_eye);
    m_target = m_path.target.sample(0, m_target);
    m_fieldOfViewY = m_path.fieldOfView.sample(0, m_fieldOfViewY);
    m_view = makeLookAt(m_target, m_eye, k_up);
}

void FCamera::apply(FRenderContext3D& context) const
{
    context.m_projection = m_projection;
    context.m_view = m_view;
}

void FCamera::update(std::uint32_t elapsedMs)
{
    const bool followed = followBone();
    if (!rideBone())
        flyPath(elapsedMs, followed);
}

bool FCamera::followBone()
{
    FSkeleton* const skeleton = m_follow.model ? m_follow.model->skeleton() : nullptr;
    if (!skeleton)
        return false;
    const FMatrix4& bone = skeleton->worldMatrixOf(m_follow.bone);
    const FVector3 point = isZero(rig.followOffset) ? bone.translation() : transformPoint(rig.followOffset, bone);
    // The lag is the share of the previous target that stays.
    m_target = m_followStarted ? point + (m_smoothedTarget - point) * m_followLag : point;
    m_followStarted = true;
    m_smoothedTarget = m_target;
    return true;
}

bool FCamera::rideBone()
{
    if (!m_mount.model)
        return false;
    FSkeleton* const skeleton = m_mount.model->skeleton();
    if (!skeleton)
        return true;
    const FMatrix4& bone = skeleton->worldMatrixOf(m_mount.bone);
    FMatrix4 frame = bone;
    for (std::size_t row = 0; row < 3; ++row) {
        const std::int32_t axis = rig.axes[row];
        if (axis == 0 || axis < -4 || axis > 4)
            continue;
        const std::size_t from = static_cast<std::size_t>(std::abs(axis) - 1) * 4;
        const float sign = axis < 0 ? -1.0f : 1.0f;
        for (std::size_t column = 0; column < 4; ++column)
            frame[row * 4 + column] = sign * bone[from + column];
    }
    if (!isZero(rig.mountOffset))
        frame.setTranslation(bone.translation() + transformDirection(rig.mountOffset, frame));
    if (rig.useBoneFrame)
        m_view = frame;
    else
        m_view.setTranslation(frame.translation());
    project();
    return true;
}

void FCamera::flyPath(std::uint32_t elapsedMs, bool followed)
{
    if (!rig.pathPaused) {
        m_controller.update(elapsedMs);
        const float frame = m_controller.currentFrame();
        m_eye = m_path.eye.sample(frame, m_eye);
        if (!followed)
            m_target = m_path.target.sample(frame, m_target);
    }
    m_fieldOfViewY = m_path.fieldOfView.sample(m_controller.currentFrame(), m_fieldOfViewY);
    m_view = makeLookAt(m_target, m_eye, k_up);
    project();
}

void FCamera::project()
{
    switch (m_fieldOfViewMode) {
    case FieldOfView::k_horizontal: return setFieldOfView(m_fieldOfViewX, 0);
    case FieldOfView::k_vertical: return setFieldOfView(0, m_fieldOfViewY);
    case FieldOfView::k_both: return setFieldOfView(m_fieldOfViewX, m_fieldOfViewY);
    }
}

void FCamera::setFieldOfView(float horizontal, float vertical)
{
    const float aspect = m_viewport.width / m_viewport.height;
    if (horizontal == 0) {
        m_fieldOfViewY = vertical;
        m_fieldOfViewX = fieldOfViewFor(halfTangentOf(vertical) * aspect);
        m_fieldOfViewMode = FieldOfView::k_vertical;
    } else if (vertical == 0) {
        m_fieldOfViewX = horizontal;
        m_fieldOfViewY = fieldOfViewFor(halfTangentOf(horizontal) / aspect);
        m_fieldOfViewMode = FieldOfView::k_horizontal;
    } else {
        m_fieldOfViewX = horizontal;
        m_fieldOfViewY = vertical;
        m_fieldOfViewMode = FieldOfView::k_both;
    }
    m_projection = makePerspective(m_fieldOfViewX, m_fieldOfViewY, m_viewport.nearPlane, m_viewport.farPlane);
}

bool FCamera::link(BoneLink& link, Slots slots, FSceneModel* model, std::string_view boneName)
{
    unlink(link, slots);
    if (!model)
        return true;
    FSceneModel* const found = cache().find<FSceneModel>(model->key());
    const std::uint32_t bone = ::hashName(boneName);
    if (!found || !found->skeleton() || !found->skeleton()->findBone(bone) ||
        !FSceneModel::attachCamera(found->*slots, *this))
        return false;
    link = {found, bone};
    return true;
}

void FCamera::unlink(BoneLink& link, Slots slots)
{
    if (link.model)
        FSceneModel::detachCamera(link.model->*slots, *this);
    link = {};
}

bool FCamera::follow(FSceneModel* model, std::string_view boneName, float lag)
{
    if (!link(m_follow, &FSceneModel::m_followers, model, boneName))
        return false;
    // A lag of exactly 1 would never move.
    m_followLag = lag == 1.0f ? 0.9999f : lag;
    m_followStarted = false;
    return true;
}

bool FCamera::mount(FSceneModel* model, std::string_view boneName)
{
    return link(m_mount, &FSceneModel::m_mounts, model, boneName);
}
