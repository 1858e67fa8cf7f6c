#pragma once

#include "contentc/build/Job.h"
#include "contentc/scene/Rig.h"

namespace contentc {

class Project;

/// The `texture` lines of a source, with their drawings worked out.
struct Textures {
    struct Texture {
        FSize size;
        /// One SVG document, or one for each frame.
        std::vector<std::string> documents;
        /// How long a frame shows. 0 when the game chooses the frame, as it does for a digit.
        int hold = 0;
    };

    static Textures read(const Nodes& lines, Project& project);
    std::string fingerprint() const;

    std::map<std::string, Texture> byName;
};

/// How a mesh becomes a model.
struct ModelStyle {
    /// Binds the model to this skeleton.
    const Rig* rig = nullptr;
    /// Colours by name.
    std::map<std::string, FColor> palette;
    /// The light to paint into the vertices. Without it, the model is left for the engine to light.
    std::function<FVector3(const Vertex&)> light;
};

/// A set of engine files by name. Models that are made here bring their materials and textures with them, each once.
class SceneFiles final {
public:
    /// The names of materials and textures start with the prefix.
    explicit SceneFiles(std::string paintPrefix) : m_paintPrefix(std::move(paintPrefix)) {}

    ModelFile makeModel(const Mesh& mesh, const Textures& textures, const ModelStyle& style);

    /// Returns the name.
    const std::string& add(const std::string& name, Bytes content);
    bool has(const std::string& name) const { return m_files.contains(name); }
    ByteView get(const std::string& name) const;
    Output output() const;

private:
    std::string paintName(std::string_view content, std::string_view extension) const;
    std::string addColorMaterial(FColor color, Surface::Finish finish);
    std::string addTextureMaterial(const Textures::Texture& texture);
    std::string addMaterial(const std::string& picture, std::size_t frames = 0);

    std::string m_paintPrefix;
    std::map<std::string, Bytes> m_files;
};

} // namespace contentc
