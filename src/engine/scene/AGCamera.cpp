#include "engine/scene/AGCamera.h"

FMatrix4 makePerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    FMatrix4 matrix = makePerspective(fieldOfView, fieldOfView, nearPlane, farPlane);
    matrix[0] /= aspect;
    return matrix;
}

void AGCamera::load(ByteView bytes, AGResourceManager&)
{
    m_tracks = CameraFile::read(bytes);
    m_controller.setPlayMode(AGController::k_once);
    m_controller.setFrameCount(static_cast<float>(m_tracks.frameCount));
    reset();
}

void AGCamera::update(int elapsedMs)
{
    if (m_controller.playMode() == AGController::k_off)
        return;
    m_controller.update(elapsedMs);
    moveTo(m_controller.frame());
}

void AGCamera::moveTo(float frame)
{
    m_eye = m_tracks.eye.sample(frame, m_eye);
    m_target = m_tracks.target.sample(frame, m_target);
    m_fieldOfView = m_tracks.fieldOfView.sample(frame);
    m_view = makeLookAt(m_target, m_eye, {0, 1, 0});
}

void AGCamera::setProjection(float width, float height, float nearPlane, float farPlane)
{
    m_aspect = height > 0 ? width / height : 0;
    m_nearPlane = nearPlane;
    m_farPlane = farPlane;
}

FMatrix4 AGCamera::projection() const
{
    if (m_aspect <= 0)
        return {};
    return makePerspectiveMatrix(m_fieldOfView, m_aspect, m_nearPlane, m_farPlane);
}

void AGCamera::apply(platform::DrawingDevice& device) const
{
    const int width = m_viewport.width() != 0 ? m_viewport.width() : k_screenSize.width;
    const int height = m_viewport.height() != 0 ? m_viewport.height() : k_screenSize.height;
    device.setViewport(FRect::at(m_viewport.topLeft(), {width, height}));
    device.clearDepth();
}
