#pragma once

#include "engine/scene/AGMesh.h"

class AGLight;
class AGModelAnimation;

/// What a scene draws: meshes over one pool of vertices. It may follow an animation, a skeleton, one bone of that, or
/// another model. It starts out invisible, and is lit only if it is given a light.
class AGModel final : public AGResource {
public:
    static constexpr AGResourceType k_type = AGResourceType::k_model;

    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    bool isTransparent() const { return m_transparent; }

    void setLocalMatrix(const FMatrix4& matrix) { m_localMatrix = matrix; }
    const FMatrix4& localMatrix() const { return m_localMatrix; }
    /// As of the last update.
    const FMatrix4& modelView() const { return m_modelView; }

    void setLight(FHandle<const AGLight> light) { m_light = std::move(light); }
    /// A failure when the skeleton lacks a bone that the model is skinned to.
    void setSkeleton(FHandle<AGSkin> skeleton);
    void setAnimation(FHandle<const AGModelAnimation> animation, FHandle<const AGController> clock);
    /// The name of the model whose place this one wants to take, or 0; its stage looks that up.
    std::uint32_t attachModelHash() const { return m_attachModelHash; }
    void setAttachTarget(const FHandle<AGModel>& target) { m_attachTarget = target; }

    const std::vector<AGMesh>& meshes() const { return m_meshes; }

    /// Does nothing while the model is invisible.
    void update(int elapsedMs, const FMatrix4& view);
    /// Makes the device's buffers, once, and skins the vertices if the skeleton has moved since. `draw` does it too.
    void prepare(platform::DrawingDevice& device);
    /// Makes the device's buffers, once, as they are modelled.
    void createDeviceObjects(platform::DrawingDevice& device);
    /// Leaves out what cannot reach a pixel of `area`, or of the device's viewport when `area` is empty: all of a
    /// skinned model whose box lies outside it, and, when `area` is given, each mesh of another whose own box does.
    void draw(platform::DrawingDevice& device, const FMatrix4& projection, const FRect& area = {});

    /// What its pixels depend on besides the camera's projection, the device and the other models: two draws with
    /// the same look give the same pixels. As of the last `prepare`.
    std::vector<std::uint32_t> look() const;
    /// Where its triangles can reach, as of the last `prepare`.
    struct Reach {
        FRect area; ///< A part of the viewport: all of it when a vertex lies behind the eye.
        /// The depths of its pixels lie between these, from 0 at the near plane to 1 at the far one.
        float nearest = 0;
        float farthest = 1;
    };
    Reach reach(const FMatrix4& projection, const FRect& viewport) const;
    /// Whether every pixel that `draw` gives it hides what lies behind, as of the last `prepare`.
    bool isOpaque(platform::DrawingDevice& device, const FMatrix4& projection) const;

private:
    void load(ByteView bytes, AGResourceManager& resources) override;
    void followSkeleton();
    platform::MeshState meshState(const FMatrix4& projection) const;
    /// Whether no triangle between the corners of `box` can reach a pixel of `area`, through `toView`, the model's
    /// place and then the projection, onto `viewport`.
    static bool liesOutside(const std::pair<FVector3, FVector3>& box, const FMatrix4& toView, const FRect& viewport,
                            const FRect& area);

    AGVertexBuffer m_pool;
    std::vector<AGMesh> m_meshes;
    FMatrix4 m_localMatrix;
    FMatrix4 m_modelView;

    FHandle<const AGLight> m_light;
    FHandle<AGSkin> m_skeleton;
    std::optional<std::uint64_t> m_skinnedRevision;
    FHandle<const AGModelAnimation> m_animation;
    FHandle<const AGController> m_clock;
    FWeakHandle<AGModel> m_attachTarget;
    std::uint32_t m_attachBoneHash = 0;
    std::uint32_t m_attachModelHash = 0;

    bool m_visible = false;
    bool m_transparent = false;
    bool m_hasDeviceObjects = false;
};
