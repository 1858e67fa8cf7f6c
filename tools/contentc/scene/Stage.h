#pragma once

#include "contentc/scene/Wardrobe.h"
#include "engine/formats/LightFile.h"
#include "framework/scene/formats/CameraFile.h"

namespace contentc {

/// A `scene` line of `content/stages`: a set with its models, markers, cameras and light.
class Stage final {
public:
    static std::vector<Stage> readAll(Project& project);

    Stage(Node source, Textures textures, std::shared_ptr<const Wardrobe> wardrobe);

    const Node& source() const { return m_source; }
    /// The path of the ".scn" file.
    const std::string& path() const { return m_source.word(0); }
    /// The path of a file beside it.
    std::string pathOf(std::string_view name, std::string_view extension) const;
    std::vector<std::string> inputs() const;

    /// Every file of the stage, loose.
    SceneFiles makeFiles() const;
    /// The same as the game gets them: those of a `packed` stage, but for the ".scn", are in one ".dir".
    Output makeOutput() const;

private:
    class Builder;

    Node m_source;
    Textures m_textures;
    std::shared_ptr<const Wardrobe> m_wardrobe;
};

/// The light that figures are made for. A stage's `figureLight` line changes it.
LightFile figureLight();

/// `camera NAME FRAMES`, with its `on` lines or, for one that stands still, `eye=`, `target=` and `fov=`.
CameraFile makeCamera(const Node& line);

} // namespace contentc
