#pragma once

#include "engine/animation/AGController.h"
#include "engine/resources/AGResource.h"
#include "framework/scene/formats/CameraFile.h"
#include "platform/DrawingDevice.h"

/// A perspective `fieldOfView` degrees high and `aspect`, the width over the height, times as wide.
FMatrix4 makePerspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane);

/// Flies along its tracks, once, and says where on the screen a scene is drawn.
class AGCamera final : public AGResource {
public:
    static constexpr AGResourceType k_type = AGResourceType::k_camera;

    AGController& controller() { return m_controller; }
    /// Goes to the first frame of its tracks, whatever its controller says.
    void reset() { moveTo(0); }
    void update(int elapsedMs);

    /// In the picture's pixels. A width or height of 0 stands for that of the screen.
    void setViewport(const FRect& area) { m_viewport = area; }
    /// Only the ratio of the width to the height counts.
    void setProjection(float width, float height, float nearPlane, float farPlane);
    /// Vertical, in degrees. It holds until the next update.
    void setFieldOfView(float degrees) { m_fieldOfView = degrees; }

    /// Sets the device's viewport and clears the depth inside it.
    void apply(platform::DrawingDevice& device) const;

    FVector3 eye() const { return m_eye; }
    float fieldOfView() const { return m_fieldOfView; }
    const FRect& viewport() const { return m_viewport; }
    const FMatrix4& view() const { return m_view; }
    /// The identity until `setProjection`.
    FMatrix4 projection() const;

private:
    void load(ByteView bytes, AGResourceManager& resources) override;
    void moveTo(float frame);

    CameraFile m_tracks;
    AGController m_controller;
    FMatrix4 m_view;
    FVector3 m_eye;
    FVector3 m_target{0, 0, 1};
    FRect m_viewport;
    float m_fieldOfView = 90;
    float m_aspect = 0;
    float m_nearPlane = 0;
    float m_farPlane = 0;
};
