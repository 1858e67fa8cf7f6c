#pragma once

#include "framework/core/FMath.h"
#include "platform/DrawingDevice.h"

#include <array>

/// What the device holds between the calls of one 3D draw: the transforms, the fixed lighting's material and light,
/// and the textures of the sampler stages. The scene's objects set it and read it back, and a mesh's draw hands all
/// of it to the device's shaded draw. The 2D renderer writes the transforms too, so it lives beside it.
struct FDeviceState3D {
    /// Which transform `FRenderer::setTransform` writes.
    enum class Transform { k_world, k_view, k_projection };

    /// The colours of the fixed lighting, each with the surface's opacity as its alpha.
    struct Material {
        std::array<float, 4> diffuse{};
        std::array<float, 4> ambient{};
        std::array<float, 4> specular{};
        std::array<float, 4> emissive{};
        float power = 0;
    };

    /// Light 0, as a light hands itself to the device.
    struct Light {
        enum class Kind { k_point, k_spot, k_directional };

        Kind kind = Kind::k_directional;
        std::array<float, 4> diffuse{};
        std::array<float, 4> specular{};
        std::array<float, 4> ambient{};
        FVector3 position;
        FVector3 direction{0, 0, 1};
        float range = 0;
        float falloff = 0;
        std::array<float, 3> attenuation{}; ///< Constant, linear and quadratic.
        float theta = 0;                    ///< The inner cone, whole, in radians.
        float phi = 0;                      ///< The outer cone.
    };

    static constexpr std::size_t k_samplerStages = 8;

    FMatrix4 m_world;
    FMatrix4 m_view;
    FMatrix4 m_projection;
    Material m_material;
    Light m_light0;
    bool m_light0Enabled = false;
    /// The textures bound to the stages; a stage past the end binds nothing.
    std::array<const platform::Texture*, k_samplerStages> m_samplers{};

    FMatrix4& transform(Transform which)
    {
        switch (which) {
        case Transform::k_world: return m_world;
        case Transform::k_view: return m_view;
        case Transform::k_projection: break;
        }
        return m_projection;
    }
    void setSampler(std::size_t stage, const platform::Texture* texture)
    {
        if (stage < k_samplerStages)
            m_samplers[stage] = texture;
    }
};
