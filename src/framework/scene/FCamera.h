#pragma once

#include "framework/scene/FFrameLatch.h"
#include "framework/scene/FPlayController.h"
#include "framework/scene/FSceneResource.h"
#include "framework/scene/formats/CameraFile.h"

class FSceneModel;
struct FRenderContext3D;

/// A point of view for a 3D scene: a flight along key-framed eye, target and field-of-view tracks, played once
/// after loading, from which every update makes a left-handed view and a perspective projection. It can also look
/// at a bone of a model, with a lag (follow), or ride on one (mount). Neither link holds a reference: the camera
/// takes itself out of the model's four slots when it goes, and the model lets go of it when that goes first.
class FCamera final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_camera;

    /// How the projection's fields of view are taken.
    enum class FieldOfView : std::uint32_t {
        k_horizontal = 0, ///< The vertical one follows from it.
        k_vertical = 1,   ///< The horizontal one follows from it.
        k_both = 2,
    };
    /// The picture it projects onto: its aspect ratio and its clip distances.
    struct Viewport {
        float width = 800;
        float height = 600;
        float nearPlane = 1;
        float farPlane = 10000;
    };
    /// What its owner sets about following and mounting.
    struct Rig {
        FVector3 followOffset; ///< The point looked at, in the followed bone's space; zero for the bone itself.
        FVector3 mountOffset;  ///< Where the eye is, in the mount bone's frame.
        /// For each of the view's three axes: 1 to 4 take that row of the bone's matrix, -1 to -4 the row negated.
        std::array<std::int32_t, 3> axes{1, 2, 3};
        bool useBoneFrame = false; ///< Mounted, the view is the bone's whole matrix, not just its place.
        bool pathPaused = false;
    };

    explicit FCamera(FSceneResourceCache& cache);
    ~FCamera() override;

    ResourceKind kind() const override { return k_kind; }
    /// A missing or damaged file leaves the camera as it was.
    void load(std::string_view path) override;
    void releaseReferences() override {}

    /// Moves along the path, or after the followed or mounting bone, and makes the matrices again.
    void update(std::uint32_t elapsedMs);
    /// Hands the projection, then the view, to the context's device state.
    void apply(FRenderContext3D& context) const;
    /// Degrees; a 0 is derived from the other through the viewport's aspect ratio. Makes the projection again.
    void setFieldOfView(float horizontal, float vertical);

    /// Looks at a bone of a model from now on, keeping `lag` of the previous target each update. False, and
    /// detached, for a model that the cache lacks, without a skeleton or without the bone, or that four cameras
    /// follow already. With no model, it stops following.
    bool follow(FSceneModel* model, std::string_view boneName, float lag);
    /// Rides on a bone of a model from now on; false, and detached, as for `follow`.
    bool mount(FSceneModel* model, std::string_view boneName);

    const FMatrix4& view() const { return m_view; }
    const FMatrix4& projection() const { return m_projection; }
    FVector3 eye() const { return m_eye; }
    FVector3 target() const { return m_target; }
    float horizontalFieldOfView() const { return m_fieldOfViewX; }
    float verticalFieldOfView() const { return m_fieldOfViewY; }
    FieldOfView fieldOfViewMode() const { return m_fieldOfViewMode; }
    void setFieldOfViewMode(FieldOfView mode) { m_fieldOfViewMode = mode; }
    FPlayController& controller() { return m_controller; }
    const CameraFile& path() const { return m_path; }

    const Viewport& viewport() const { return m_viewport; }
    void setViewport(const Viewport& viewport) { m_viewport = viewport; }
    /// Makes the projection again by the field-of-view mode, for the viewport as it is, as an update does.
    void project();
    /// Whether a scene that draws with the camera is the first to move it on in that frame: views that share it move
    /// it once a frame.
    bool takeStep(std::uint64_t frame) { return m_steps.take(frame); }
    Rig rig;
    FSceneModel* followedModel() const { return m_follow.model; }
    float followLag() const { return m_followLag; }
    FSceneModel* mountModel() const { return m_mount.model; }
    /// The scene renderer draws with its active camera.
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    friend FSceneModel;

    /// Where the followed bone puts the target; false when it cannot be known.
    bool followBone();
    /// False when the camera is not mounted; the update then goes on along the path.
    bool rideBone();
    void flyPath(std::uint32_t elapsedMs, bool followed);
    /// A bone of a model that the camera looks at or rides on.
    struct BoneLink {
        FSceneModel* model = nullptr;
        std::uint32_t bone = 0; ///< Its key.
    };
    /// The model's four slots for the cameras that are linked to it in one way.
    using Slots = std::array<FCamera*, 4> FSceneModel::*;

    /// Lets go of the old link, then finds the model in the cache and the bone in its skeleton, and takes one of the
    /// model's slots; false, and unlinked, when any of that fails. With no model it only lets go.
    bool link(BoneLink& link, Slots slots, FSceneModel* model, std::string_view boneName);
    void unlink(BoneLink& link, Slots slots);

    FMatrix4 m_view;
    FMatrix4 m_projection;
    CameraFile m_path;
    FPlayController m_controller;
    BoneLink m_follow;
    float m_followLag = 0;
    FVector3 m_smoothedTarget;
    bool m_followStarted = false;
    BoneLink m_mount;
    FVector3 m_eye;
    FVector3 m_target;
    Viewport m_viewport;
    float m_fieldOfViewX = 0;
    float m_fieldOfViewY = 45;
    FieldOfView m_fieldOfViewMode = FieldOfView::k_vertical;
    bool m_active = false;
    FFrameLatch m_steps;
};
