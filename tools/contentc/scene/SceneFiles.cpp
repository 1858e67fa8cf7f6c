#include "contentc/scene/SceneFiles.h"

#include "contentc/Project.h"
#include "contentc/scene/Space.h"
#include "engine/formats/MaterialFile.h"
#include "framework/core/Hash.h"
#include "framework/media/image/Png.h"
#include "framework/scene/formats/TextureAnimFile.h"

#include <bit>

namespace contentc {
namespace {

/// The colour of a surface that faces that way, with +y up and +z towards the eye: a soft key light from above left,
/// shadows that keep their colour, and a cool rim.
FVector3 shade(FVector3 color, Surface::Finish finish, FVector3 normal)
{
    const FVector3 white{1, 1, 1};
    const float key = std::max(0.f, dot(normal, normalize({-.36f, .5f, .8f})));
    const float rim = std::pow(1 - normal.z, 2.f) * ease(.45f + .6f * normal.x + .35f * normal.y);
    const FVector3 deep = multiply(color, lerp(color, white, .62f));
    if (finish == Surface::k_metal) {
        const float band = .5f + .5f * sinDegrees(normal.y * 330 + normal.x * 60 + 30);
        return lerp(lerp(multiply(deep, color) * .72f, color, band), white, .75f * std::pow(key, 14.f) + .3f * rim);
    }
    const float highlight =
        finish == Surface::k_gloss ? .22f * std::pow(key, 22.f) + .05f * std::pow(key, 4.f) : .1f * std::pow(key, 9.f);
    return lerp(lerp(lerp(deep, color, ease(key * 1.35f)), white, highlight), {.8f, .97f, 1}, .42f * rim);
}

Bitmap paintSphereMap(FColor color, Surface::Finish finish)
{
    constexpr int k_side = 32;
    Bitmap map({k_side, k_side});
    for (int y = 0; y < k_side; ++y) {
        for (int x = 0; x < k_side; ++x) {
            const FPointF at{(x + .5f) * 2 / k_side - 1, 1 - (y + .5f) * 2 / k_side};
            const FVector3 normal = normalize({at.x, at.y, std::sqrt(std::max(0.f, 1 - at.x * at.x - at.y * at.y))});
            map.at(x, y) = toColor(shade(toVector(color), finish, normal), color.a / 255.f);
        }
    }
    return map;
}

FColor colorOf(const Surface& surface, const ModelStyle& style)
{
    if (const auto named = style.palette.find(surface.color); named != style.palette.end())
        return named->second;
    const std::optional<FColor> color = parseColor(surface.color);
    if (!color)
        surface.where.fail("'{}' is not a colour", surface.color);
    return *color;
}

/// Fills a model's pools and meshes, with each value and each vertex stored once.
class ModelPacker final {
public:
    ModelPacker(ModelFile& model, const Rig* rig) : m_model(model), m_rig(rig) {}

    void add(std::size_t meshIndex, const Vertex& vertex, std::optional<FColor> color, const Location& where)
    {
        ModelFile::Mesh& mesh = m_model.meshes[meshIndex];
        const bool isMapped = mesh.blend != ModelFile::k_untextured;
        const FPointF at = mesh.blend == ModelFile::k_sphereMap ? FPointF{} : vertex.coordinates;
        const std::uint16_t position = addPosition(vertex, where);
        const std::uint16_t coordinates =
            isMapped ? pooled(m_coordinates, std::pair(at.x, at.y), m_model.coordinates, at, where) : 0;
        const std::uint16_t tint = color ? pooled(m_colors, color->argb(), m_model.colors, color->argb(), where) : 0;
        const std::size_t before = mesh.vertexIndices.size();
        mesh.triangleIndices.push_back(pooled(m_vertices, std::tuple(meshIndex, position, coordinates, tint),
                                              mesh.vertexIndices, position, where));
        if (mesh.vertexIndices.size() > before && isMapped)
            mesh.coordinateIndices.push_back(coordinates);
        if (mesh.vertexIndices.size() > before && color)
            mesh.colorIndices.push_back(tint);
    }

private:
    template <class Key, class Value>
    static std::uint16_t pooled(std::map<Key, std::uint16_t>& known, const Key& key, std::vector<Value>& pool,
                                Value value, const Location& where)
    {
        const auto [entry, isNew] = known.try_emplace(key, static_cast<std::uint16_t>(pool.size()));
        if (isNew && pool.size() > UINT16_MAX)
            where.fail("the model has too many vertices: split it");
        if (isNew)
            pool.push_back(value);
        return entry->second;
    }

    std::uint16_t addPosition(const Vertex& vertex, const Location& where)
    {
        const FVector3 p = vertex.position, n = vertex.normal;
        const std::uint16_t index =
            pooled(m_positions, std::array{p.x, p.y, p.z, n.x, n.y, n.z}, m_model.positions, p, where);
        if (m_model.normals.size() < m_model.positions.size()) {
            m_model.normals.push_back(n);
            if (m_rig)
                m_model.skin.emplace_back(m_rig->bind(vertex, where)).position = index;
        }
        return index;
    }

    ModelFile& m_model;
    const Rig* m_rig;
    std::map<std::array<float, 6>, std::uint16_t> m_positions;
    std::map<std::pair<float, float>, std::uint16_t> m_coordinates;
    std::map<std::uint32_t, std::uint16_t> m_colors;
    std::map<std::tuple<std::size_t, std::uint16_t, std::uint16_t, std::uint16_t>, std::uint16_t> m_vertices;
};

std::size_t meshFor(ModelFile& model, const ModelFile::Mesh& wanted, bool apart)
{
    for (std::size_t i = 0; i < model.meshes.size() && !apart; ++i) {
        if (model.meshes[i].material == wanted.material && model.meshes[i].blend == wanted.blend)
            return i;
    }
    model.meshes.push_back(wanted);
    return model.meshes.size() - 1;
}

} // namespace

Textures Textures::read(const Nodes& lines, Project& project)
{
    SvgKit kit(&project.kit());
    kit.addDefinitions(lines, project.sources());
    Textures textures;
    for (const Node& line : lines) {
        if (line.keyword != "texture")
            continue;
        line.expect(3, 3, "hold");
        Texture texture{.size = {line.integer(1), line.integer(2)}, .hold = line.integerOption("hold", 0)};
        for (const unsigned side : {texture.size.width, texture.size.height}) {
            if (!std::has_single_bit(side) || side > 2048)
                line.fail("a texture's sides are powers of two, up to 2048");
        }
        const std::string background = markupOf(line.children, project.sources());
        const auto addDocument = [&](const std::string& markup) {
            texture.documents.push_back(kit.document(markup, FRect::at({}, texture.size), line.where));
        };
        for (const Node& frame : line.children) {
            if (frame.keyword == "frame")
                addDocument(background + markupOf(frame.children, project.sources()));
        }
        if (texture.documents.empty())
            addDocument(background);
        if (!textures.byName.emplace(line.word(0), std::move(texture)).second)
            line.fail("there is already a texture '{}'", line.word(0));
    }
    return textures;
}

std::string Textures::fingerprint() const
{
    std::string text;
    for (const auto& [name, texture] : byName) {
        for (const std::string& document : texture.documents)
            text += fmt::format("{} {} {}\n", name, texture.hold, document);
    }
    return text;
}

ModelFile SceneFiles::makeModel(const Mesh& mesh, const Textures& textures, const ModelStyle& style)
{
    ModelFile model;
    ModelPacker packer(model, style.rig);
    for (const auto& [surface, vertices] : mesh) {
        const FColor color = colorOf(surface, style);
        const bool isSphereMapped = surface.texture.empty() && surface.finish >= Surface::k_satin && !surface.additive;
        // The engine's lighting washes vertex colours out, so a figure has its colours in textures.
        const bool isColorInTexture = surface.texture.empty() && (isSphereMapped || !style.light);
        ModelFile::Mesh wanted{.blend = surface.additive ? ModelFile::k_additive
                                        : isSphereMapped ? ModelFile::k_sphereMap
                                                         : ModelFile::k_textured};
        bool isDigit = false;
        if (surface.texture.empty()) {
            wanted.material = addColorMaterial(isColorInTexture ? color : k_white,
                                               isSphereMapped ? surface.finish : Surface::k_matte);
        } else if (const auto found = textures.byName.find(surface.texture); found != textures.byName.end()) {
            wanted.material = addTextureMaterial(found->second);
            isDigit = found->second.documents.size() > 1 && found->second.hold == 0;
        } else {
            surface.where.fail("unknown texture '{}'", surface.texture);
        }
        model.transparent |= surface.additive || color.a < 255;

        const std::size_t index = meshFor(model, wanted, isDigit);
        const FColor tint = isColorInTexture ? k_white : color;
        const bool shines = surface.finish == Surface::k_glow || surface.additive;
        for (const Vertex& vertex : vertices) {
            std::optional<FColor> painted;
            if (style.light)
                painted = shines ? tint : toColor(multiply(toVector(tint), style.light(vertex)), tint.a / 255.f);
            packer.add(index, vertex, painted, surface.where);
        }
    }
    std::erase_if(model.meshes, [](const ModelFile::Mesh& part) { return part.triangleIndices.empty(); });
    return model;
}

std::string SceneFiles::paintName(std::string_view content, std::string_view extension) const
{
    return fmt::format("{}{:08x}{:x}.{}", m_paintPrefix, hashName(content), content.size(), extension);
}

std::string SceneFiles::addColorMaterial(FColor color, Surface::Finish finish)
{
    const std::string name = fmt::format("{}{:08x}_{}.png", m_paintPrefix, color.argb(), static_cast<int>(finish));
    if (!has(name))
        add(name, encodePng(finish == Surface::k_matte ? Bitmap({1, 1}, color) : paintSphereMap(color, finish),
                            PngChannels::k_colorAndAlpha));
    return addMaterial(name);
}

std::string SceneFiles::addTextureMaterial(const Textures::Texture& texture)
{
    TextureAnimFile animation{.speed = texture.hold > 0 ? 1.f : 0.f};
    for (const std::string& document : texture.documents) {
        const std::string& name = animation.textures.emplace_back(paintName(document, "png"));
        if (!has(name))
            add(name, encodePng(renderSvg(document, texture.size), PngChannels::k_colorAndAlpha));
        animation.names.add(static_cast<float>(animation.frameCount), name);
        animation.frameCount += std::max(texture.hold, 1);
    }
    if (animation.textures.size() == 1)
        return addMaterial(animation.textures.front());
    animation.names.add(static_cast<float>(animation.frameCount), animation.textures.front());
    const Bytes bytes = animation.write();
    return addMaterial(add(paintName(asText(bytes), "tan"), bytes), animation.textures.size());
}

std::string SceneFiles::addMaterial(const std::string& picture, std::size_t frames)
{
    MaterialFile material;
    material.opacity.add(0, 1);
    if (frames > 0)
        material.animations.push_back({.name = picture, .coordinates = std::vector<FUVTrack>(frames)});
    else
        material.textures.push_back({.name = picture});
    return add(picture.substr(0, picture.rfind('.')) + ".mat", material.write());
}

const std::string& SceneFiles::add(const std::string& name, Bytes content)
{
    const auto [entry, isNew] = m_files.try_emplace(name, content);
    if (!isNew && entry->second != content)
        throw std::runtime_error(fmt::format("'{}' is made twice", name));
    return entry->first;
}

ByteView SceneFiles::get(const std::string& name) const
{
    if (!has(name))
        throw std::runtime_error(fmt::format("there is no '{}'", name));
    return m_files.at(name);
}

Output SceneFiles::output() const
{
    Output files;
    for (const auto& [name, content] : m_files)
        files.push_back({name, content});
    return files;
}

} // namespace contentc
