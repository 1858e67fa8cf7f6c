#pragma once

#include "framework/core/FMath.h"
#include "framework/graphics/FDeviceState3D.h"
#include "framework/scene/FEffectPool.h"
#include "framework/scene/formats/FTrack.h"

#include <cstdint>

class FCamera;
class FLight;
class FMaterialDescriptor;
class FParticleManager;
class FPlayController;
class FSoftwareSkin;

/// What the scene's objects share while one view draws: the device and what it holds, the shading, the model being
/// updated, the frame's time, the camera and light in use, and what the next texture is to be drawn with.
struct FRenderContext3D : FDeviceState3D {
    /// Where textures and meshes are made at their first draw, and drawn; none where nothing is drawn.
    platform::DrawingDevice* m_device = nullptr;
    /// Loaded at the view's first draw.
    FEffectPool m_effect;
    /// Where the view lies in the picture.
    FRect m_viewport;
    FParticleManager* m_particleManager = nullptr;
    /// The skin and world matrix of the model being updated or prepared.
    const FSoftwareSkin* m_currentSkin = nullptr;
    const FMatrix4* m_currentWorld = nullptr;
    /// Since the scene's previous render; 0 at its first.
    std::int32_t m_elapsedMs = 0;
    /// The number of the frame that the view draws in, which the scene renderer gives it; 0 where frames are not
    /// counted.
    std::uint64_t m_frame = 0;
    FMaterialDescriptor* m_defaultMaterial = nullptr;
    /// The camera applied last in this render; none before the first.
    FCamera* m_camera = nullptr;
    /// That of the model being drawn, or none.
    FLight* m_light = nullptr;
    /// While a model draws in the view's space, with no view of its own: that view, which brings its light there.
    FMatrix4 m_lightView;
    /// The scene renderer's frame value, as of its last render.
    std::int32_t m_frameValue = 0;
    /// Keeps the device, and loads the effect from it at the first call.
    void setDevice(platform::DrawingDevice& device)
    {
        m_device = &device;
        m_effect.load(device);
    }
    /// The texture-coordinate track, and its clock, of the texture about to be applied.
    const FUVTrack* m_uvTrack = nullptr;
    const FPlayController* m_uvController = nullptr;
};
