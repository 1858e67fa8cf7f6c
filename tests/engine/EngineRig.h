#pragma once

#include "engine/AGEngine.h"
#include "engine/formats/StageFile.h"
#include "framework/scene/formats/AnimationFile.h"
#include "framework/scene/formats/ModelFile.h"
#include "support/Drawing.h"

class AGScene;

/// A context with the engine, and these files to start from:
/// "rig.skl" ("Bone_COM", and its children "Bone_Arm" and "Bone_Eye", all at the origin), "sun.lgt" (along the line
/// of sight), "front.cam" (10 units before the origin, seeing 10 up and 10 down) and "plain.mat".
class EngineRig : public TestContext {
public:
    explicit EngineRig(const Options& options = {});

    template <class File>
    void add(const std::string& name, const File& file)
    {
        addFile(name, file.write());
    }

    template <class Resource, class File>
    FHandle<Resource> make(const std::string& name, const File& file)
    {
        add(name, file);
        return engine().resources().load<Resource>(name);
    }

    /// Adds the material `name`, whose texture is the file `texture`.
    void addMaterial(const std::string& name, const std::string& texture);

    /// A scene with that stage, all shown, seen by "front.cam" in a square of the screen.
    FHandle<AGScene> makeScene(StageFile stage = {}, const FRect& viewport = {0, 0, 200, 200});
    /// Updates the scene and draws a frame of it.
    platform::Picture show(AGScene& scene, int elapsedMs = 0);

    Painter& painter = addModule<Painter>();
};

/// A square that faces "front.cam". Without a colour it has no vertex colours.
ModelFile makeSquare(FVector3 center, float halfSide, std::optional<std::uint32_t> color = {});

/// A clip in which each bone slides along x from `from` to `to`.
SkinAnimationFile makeSlide(std::initializer_list<std::uint16_t> bones, float from, float to, float frames = 30);
