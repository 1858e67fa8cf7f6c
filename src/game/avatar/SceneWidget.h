#pragma once

#include "game/avatar/Widget3D.h"

class AGBackground;
class AGCamera;
class AGScene;
class Avatar;
struct AvatarRecord;

/// The files of a 3D set.
struct StageFiles {
    std::string scene;
    /// In the order of their numbers; at least one.
    std::vector<std::string> cameras;
    /// The ".dir" file that the rest is packed in, if it is.
    std::string directory;
};

/// A 3D view: a stage, its cameras and up to eight avatars, drawn under the widget's children. The scene fills the
/// widget's rectangle wherever that is on the screen, and no parent clips it. It runs on the widget's time, and stands
/// still while the widget is hidden.
///
/// Files are read on the caller's thread; what changes in the engine travels through the call queue.
class SceneWidget : public Widget3D {
public:
    static constexpr std::size_t k_avatarSlots = 8;

    ~SceneWidget() override;

    /// Loads the stage, once, and starts camera 0. All that follows needs it.
    void createScene() override;
    bool isLoaded() const { return m_scene != nullptr; }

    /// The camera flies along its track, once.
    void setCamera(std::size_t camera);
    std::size_t currentCamera() const { return m_currentCamera; }
    /// These hold the current camera on its first and on its last frame.
    void stopCamera();
    void skipCameraToEnd();
    void setCameraSpeed(float speed);
    /// Called inside the update, once for each flight that reaches its end.
    void setCameraEndListener(std::size_t camera, FCallback listener);

    /// Takes the place of the avatar in that slot, and loads it. One made elsewhere is as one that the view makes;
    /// it is in one slot of one view at a time, so it must leave any other before it comes.
    void addAvatar(std::size_t slot, FHandle<Avatar> avatar);
    /// Makes one and adds it.
    FHandle<Avatar> createAvatar(std::size_t slot, const AvatarRecord& look);
    void removeAvatar(std::size_t slot);
    const FHandle<Avatar>& avatar(std::size_t slot) const { return m_avatars.at(slot); }
    /// Stands the slot's avatar, if it has one, on a model of the stage.
    void placeAvatar(std::size_t slot, std::string_view marker);

    /// A stage drawn over this one in a view of its own, later in the widget tree. In a frame in which it has the same
    /// rectangle and nothing is drawn between the two, where it stands still and hides what it covers, it comes from
    /// the copy of what stands still in this one, and is not drawn again.
    void setFrontStage(SceneWidget& front);

    /// Change these through `callEngineOnOwnerThread`, but for inside `loadScene` and `update`.
    const FHandle<AGScene>& scene() const { return m_scene; }
    const FHandle<AGBackground>& background() const { return m_background; }

    void update(FRenderer& renderer, int elapsedMs) override;
    void draw(FRenderer& renderer) override;

protected:
    explicit SceneWidget(StageFiles files);

    /// Loads and shows the set. An override goes on from there; the stage's directory is still installed.
    virtual void loadScene();

private:
    struct Camera {
        FHandle<AGCamera> camera;
        FCallback onEnd;
        bool hasEnded = false;
    };

    void loadCameras();
    void watchCameraEnd();
    void drawScene(FRenderer& renderer);
    /// Whether this stage, in front of another, was put back from that one's copy instead of being drawn.
    bool isPutBack(FRenderer& renderer) const;

    StageFiles m_files;
    FHandle<AGScene> m_scene;
    FHandle<AGBackground> m_background;
    std::vector<Camera> m_cameras;
    std::size_t m_currentCamera = 0;
    std::array<FHandle<Avatar>, k_avatarSlots> m_avatars;
    SceneWidget* m_front = nullptr;
    SceneWidget* m_back = nullptr;
    /// The renderer's count of draws when this frame's picture showed the stage in front; 0 when it did not.
    std::uint64_t m_frontShownAt = 0;
};
