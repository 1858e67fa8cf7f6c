#pragma once

#include "engine/scene/AGStillPicture.h"
#include "framework/core/FHandle.h"

#include <vector>

class AGAvatar;
class AGBackground;
class AGCamera;
class AGLight;
class AGModel;
namespace platform {
class DrawingDevice;
}

/// What one 3D view shows: a stage and avatars, seen by a camera. It does not keep models or avatars alive; they leave
/// it when their owners let go of them. Make it with `makeHandle`.
class AGScene final : public std::enable_shared_from_this<AGScene> {
public:
    /// Adds the stage's models, and takes its light.
    void setBackground(FHandle<AGBackground> background);
    void setCamera(FHandle<AGCamera> camera);
    /// An avatar is in one scene at a time, and once: adding it to another takes it out of this one, and adding it
    /// again changes nothing.
    void addAvatar(const FHandle<AGAvatar>& avatar);
    void addModel(const FHandle<AGModel>& model) { m_models.push_back(model); }
    /// The last model takes its place in the list.
    void removeModel(const FHandle<AGModel>& model);
    /// Forgets all but the background.
    void clear();

    const FHandle<AGBackground>& background() const { return m_background; }
    const FHandle<AGCamera>& camera() const { return m_camera; }
    const FHandle<const AGLight>& light() const { return m_light; }
    const AGStillPicture& stillPicture() const { return m_stillPicture; }

    /// The stage's clock, the camera, the avatars, and then the models.
    void update(int elapsedMs);
    /// Opaque models nearest first, then transparent ones farthest first. Leaves the device with the camera's
    /// viewport. Models that stand still are drawn from a copy when they can be.
    ///
    /// Without a camera the models are seen with no view, and the device's viewport shows them as it would the flat
    /// screen: x from 0 to 800 and y from 0 to 600, upwards, fill it, and only what lies between depths -1 and 1 is
    /// drawn. Nor is the depth cleared.
    ///
    /// `front` is a scene to be drawn over this one: where its camera has the same viewport and projection, its models
    /// may go into the copy too, and where `stillPicture().showsFront()` then tells that the picture shows it, it
    /// need not be drawn, if nothing else is drawn in between. Otherwise drawing it gives the same picture as ever.
    void draw(platform::DrawingDevice& device, AGScene* front = nullptr);

private:
    /// Those that are drawn, in their order. The others get their buffers on the device.
    std::vector<FHandle<AGModel>> modelsToDraw(platform::DrawingDevice& device);

    FHandle<AGBackground> m_background;
    FHandle<AGCamera> m_camera;
    FHandle<const AGLight> m_light;
    std::vector<FWeakHandle<AGAvatar>> m_avatars;
    std::vector<FWeakHandle<AGModel>> m_models;
    AGStillPicture m_stillPicture;
};
