#pragma once

#include "framework/scene/FCamera.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/SceneFiles.h"
#include "framework/scene/formats/CameraFile.h"
#include "framework/scene/formats/ModelFile.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/scene/formats/SceneModelFile.h"
#include "framework/ui/widgets/FRender3DWidget.h"
#include "support/Drawing.h"

#include <optional>

/// The corners of a square of two units at the origin, counter-clockwise as seen from in front.
inline ModelFile squarePoints(FPointF coordinates = {0.5f, 0.5f})
{
    ModelFile points;
    points.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    points.normals.assign(4, {0, 0, -1});
    points.coordinates.assign(4, coordinates);
    return points;
}

/// A square of two units at the origin, facing either way, drawn with the material of that name; with a colour, its
/// four vertices have that base colour. All four have the same texture coordinates.
inline Bytes squareModel(const std::string& material, std::optional<std::uint32_t> color = std::nullopt,
                         FPointF coordinates = {0.5f, 0.5f})
{
    ModelFile points = squarePoints(coordinates);
    if (color)
        points.colors = {*color};
    SceneModelFile rest;
    rest.meshes = {{.pointMap = {0, 1, 2, 3},
                    .colorMap = color ? std::vector<std::uint16_t>{0, 0, 0, 0} : std::vector<std::uint16_t>{},
                    .coordinateMap = {0, 1, 2, 3},
                    .indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2},
                    .triangleCount = 4}};
    rest.materials = {material};
    return modelBytes(points, rest);
}

/// A square of two units at the origin, facing either way, drawn with the material of that name, whose texture is laid
/// once across it, its first row at the top.
inline Bytes texturedSquareModel(const std::string& material)
{
    ModelFile points = squarePoints();
    points.coordinates = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SceneModelFile rest;
    rest.meshes = {{.pointMap = {0, 1, 2, 3},
                    .coordinateMap = {0, 1, 2, 3},
                    .indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2},
                    .triangleCount = 4}};
    rest.materials = {material};
    return modelBytes(points, rest);
}

/// From the eye to the origin, with a field of view of 45 degrees.
inline CameraFile lookingAtTheOrigin(FVector3 eye = {0, 0, -10})
{
    CameraFile camera;
    camera.frameCount = 1;
    camera.eye.add(0, eye);
    camera.target.add(0, {0, 0, 0});
    camera.fieldOfView.add(0, 45);
    return camera;
}

/// A 3D view over the whole screen, drawn offscreen on a manual clock, whose scene has the root and active camera
/// that a test gives it.
class SceneView : public testing::Test {
protected:
    static constexpr FPoint k_centre{400, 300};

    /// On the offscreen device, or on the one that the platform is given.
    explicit SceneView(std::function<void(platform::Platform&)> preparePlatform = drawOffscreen)
        : m_context({.preparePlatform = std::move(preparePlatform)})
    {
        m_context.addModule<FGraphModule>();
        m_context.startModules();
        m_widget.doSetRect(FRect::at({}, k_screenSize));
    }
    ~SceneView() override { empty(); }

    /// Lets go of everything, so that the test can make another scene; names used before stay taken.
    void empty()
    {
        scene().clear();
        for (FSceneResource* held : m_held)
            m_cache.release(*held);
        m_held.clear();
        m_hasRoot = false;
    }

    /// Made from the file under the name, and held until the test ends.
    template <class Resource>
    Resource& hold(const std::string& name, const Bytes& file)
    {
        m_context.addFile(name, file);
        Resource& resource = *m_cache.getOrCreate<Resource>(name);
        m_held.push_back(&resource);
        return resource;
    }
    FCamera& addCamera(const std::string& name, const CameraFile& file)
    {
        FCamera& camera = hold<FCamera>(name, file.write());
        camera.setActive(true);
        scene().addCamera(camera);
        return camera;
    }
    /// Visible, of render class 0, and the scene's root when it has none.
    FSceneModel& addModel(const std::string& name, const Bytes& file)
    {
        FSceneModel& model = hold<FSceneModel>(name, file);
        model.setRenderClass(0);
        model.setFlags(FSceneObject::k_visible);
        scene().addModel(model);
        if (!m_hasRoot)
            scene().setRoot(&model);
        m_hasRoot = true;
        return model;
    }

    FSceneRenderer& scene() { return m_widget.scene(); }
    FRenderContext3D& renderContext() { return m_widget.renderContext(); }
    platform::Picture render()
    {
        return m_painter.paint([&](FRenderer& renderer) { m_widget.draw(renderer); });
    }
    std::uint32_t renderCentre() { return render().at(k_centre.x, k_centre.y); }

    TestContext m_context;
    Painter& m_painter = m_context.addModule<Painter>();
    FSceneResourceCache m_cache{service<FFileModule>()};
    platform::ManualClock m_clock;
    FRender3DWidget m_widget{m_cache, m_clock};
    std::vector<FSceneResource*> m_held;
    bool m_hasRoot = false;
};
