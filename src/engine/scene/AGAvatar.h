#pragma once

#include "engine/animation/AGAnimationLayers.h"
#include "framework/core/FMath.h"

#include <string>

class AGModel;
class AGScene;

/// An animated character: up to twelve part models on one skeleton, placed by one matrix and lit by their scene's
/// light. It starts out hidden, and stands still while it is.
class AGAvatar : public AGAnimationLayers, public std::enable_shared_from_this<AGAvatar> {
public:
    static constexpr std::size_t k_partCount = 12;

    AGAvatar() = default;
    /// Takes its parts out of its scene, also those that someone else still holds.
    virtual ~AGAvatar();
    AGAvatar(const AGAvatar&) = delete;
    AGAvatar& operator=(const AGAvatar&) = delete;

    /// Called by its scene. Without a skeleton it is not animated.
    virtual void update(int elapsedMs);

    /// `AGScene::addAvatar` does this. The scene, the skeleton and the parts may come in any order.
    void setScene(const FHandle<AGScene>& scene);
    FHandle<AGScene> scene() const { return m_scene.lock(); }
    void setSkeleton(FHandle<AGSkin> skeleton);
    const FHandle<AGSkin>& skeleton() const { return m_skeleton; }

    /// Takes the place of the part in that slot, and is visible if the avatar is.
    void attachPart(std::size_t slot, FHandle<AGModel> model);
    /// The same from a file, but the part stays invisible until it is shown.
    void loadPart(const std::string& name, std::size_t slot);
    void removePart(std::size_t slot);
    const FHandle<AGModel>& part(std::size_t slot) const { return m_parts.at(slot); }

    /// All the parts, also those that were hidden one by one.
    void show() { setActive(true); }
    void hide() { setActive(false); }
    bool isActive() const { return m_active; }
    /// An empty slot is ignored.
    void showPart(std::size_t slot) { setPartVisible(slot, true); }
    void hidePart(std::size_t slot) { setPartVisible(slot, false); }

    /// Takes the place of a model of the scene's stage; stays where it is if there is no such model.
    void placeAtMarker(const FHandle<AGScene>& scene, std::string_view markerName);
    void setPosition(FVector3 position) { m_rootMatrix.setTranslation(position); }
    void setRootMatrix(const FMatrix4& matrix) { m_rootMatrix = matrix; }
    const FMatrix4& rootMatrix() const { return m_rootMatrix; }

private:
    void setActive(bool active);
    void setPartVisible(std::size_t slot, bool visible);

    std::array<FHandle<AGModel>, k_partCount> m_parts;
    FMatrix4 m_rootMatrix;
    FWeakHandle<AGScene> m_scene;
    FHandle<AGSkin> m_skeleton;
    bool m_active = false;
};
