#include "contentc/scene/Stage.h"

#include "contentc/Project.h"
#include "contentc/scene/Modeller.h"
#include "contentc/scene/Space.h"
#include "engine/formats/DirectoryFile.h"
#include "engine/formats/StageFile.h"

namespace contentc {
namespace {

/// The shortest that a camera may be: a clock of one frame never ends.
constexpr int k_stillCameraFrames = 2;

/// The `on FRAME` lines under a line, sampled at every frame. A key keeps what it does not give from the one before,
/// and the first from the line itself. The motion eases in and out of a key unless that is marked `steady`.
FVec3Track trackOf(const Node& line, std::string_view option, FVector3 fallback, int frameCount)
{
    FVec3Track track;
    FVector3 value = vectorOption(line, option, fallback);
    bool wasSteady = false;
    for (const Node& key : line.children) {
        if (key.keyword != "on")
            continue;
        key.expect(1, 2, line.keyword == "camera" ? "eye target fov" : "at turn");
        const int from = track.isEmpty() ? 0 : roundToInt(track.frames.back()), to = key.integer(0);
        if (track.isEmpty() ? to != 0 : to <= from || to > frameCount)
            key.fail("keys start at frame 0 and rise, to {} at most", frameCount);
        const FVector3 next = vectorOption(key, option, value);
        const bool isSteady = key.hasFlag("steady");
        for (int frame = from + 1; frame < to; ++frame) {
            const float t = static_cast<float>(frame - from) / static_cast<float>(to - from);
            const float eased = ease(t) + t * (1 - t) * (wasSteady * (1 - t) - isSteady * t);
            track.add(static_cast<float>(frame), lerp(value, next, eased));
        }
        track.add(static_cast<float>(to), value = next);
        wasSteady = isSteady;
    }
    if (track.isEmpty() || track.frames.back() < frameCount)
        track.add(track.isEmpty() ? 0.f : static_cast<float>(frameCount), value);
    return track;
}

/// The `ambient`, `sun` and `lamp` lines of a stage. With none, everything has its full colour.
class Lamps final {
public:
    void add(const Node& line)
    {
        line.expect(1, 1, "at from reach power");
        m_lamps.push_back({toVector(line.toColor(line.word(0))) * floatOption(line, "power", 1),
                           line.keyword == "sun" ? toVector(line, line.option("from")) : vectorOption(line, "at"),
                           line.keyword == "lamp" ? floatOption(line, "reach", 500) : 0, line.keyword == "ambient"});
    }

    FVector3 lightAt(FVector3 place, FVector3 normal) const
    {
        FVector3 sum = m_lamps.empty() ? FVector3{1, 1, 1} : FVector3{};
        for (const Lamp& lamp : m_lamps) {
            const FVector3 toLamp = lamp.reach > 0 ? lamp.place - place : lamp.place;
            const float strength = lamp.reach > 0 ? ease(1 - length(toLamp) / lamp.reach) : 1;
            // Light wraps a little round the edge, as it does from a large lamp.
            sum += lamp.color * (lamp.isAmbient ? 1 : strength * std::max(0.f, .2f + .8f * dot(unit(toLamp), normal)));
        }
        return sum;
    }

private:
    struct Lamp {
        FVector3 color;
        FVector3 place;
        float reach; ///< 0 for the sun, whose place is a direction.
        bool isAmbient;
    };
    std::vector<Lamp> m_lamps;
};

AvatarRecord lookOf(const Node& line, std::size_t firstArgument)
{
    AvatarRecord look = plainLook(sexOf(line, firstArgument), line.integer(firstArgument + 1));
    readItems(line, look);
    return look;
}

} // namespace

class Stage::Builder final {
public:
    explicit Builder(const Stage& stage)
        : m_stage(stage), m_files(stage.path().substr(0, stage.path().rfind('.')) + "_paint/")
    {
    }

    SceneFiles build() &&
    {
        const Node& source = m_stage.m_source;
        m_scene.clock.frameCount = static_cast<float>(source.integerOption("frames", 0));
        for (const Node& line : source.children) {
            if (listHolds("ambient sun lamp", line.keyword))
                m_lamps.add(line);
        }
        for (const Node& line : source.children)
            addLine(line);
        m_scene.lights = {m_files.add(m_stage.path().substr(0, m_stage.path().rfind('.')) + ".lgt", m_light.write())};
        m_files.add(m_stage.path(), m_scene.write());
        return std::move(m_files);
    }

private:
    void addLine(const Node& line)
    {
        if (line.keyword == "model" || line.keyword == "marker")
            addModel(line);
        else if (line.keyword == "extra")
            addExtra(line);
        else if (line.keyword == "figure")
            addFigure(line);
        else if (line.keyword == "figureLight")
            setLight(line);
        else if (line.keyword == "camera")
            m_files.add(m_stage.pathOf(line.word(0), "cam"), makeCamera(line).write());
        else if (line.keyword == "clip")
            m_files.add(m_stage.pathOf(line.word(0), "anm"),
                        bakeClip(line, wardrobe(line).rig(), wardrobe(line).poses()).write());
        else if (!listHolds("ambient sun lamp texture defs", line.keyword))
            line.fail("unknown keyword '{}' in a stage", line.keyword);
    }

    const Wardrobe& wardrobe(const Node& line) const
    {
        if (!m_stage.m_wardrobe)
            line.fail("there are no avatars");
        return *m_stage.m_wardrobe;
    }

    void setLight(const Node& line)
    {
        line.expect(0, 0, "direction ambient diffuse");
        m_light.direction = unit(vectorOption(line, "direction", m_light.direction));
        m_light.ambient = vectorOption(line, "ambient", m_light.ambient);
        m_light.diffuse = vectorOption(line, "diffuse", m_light.diffuse);
    }

    /// Paints the stage's light into a model, where it stands, and lists it.
    std::string place(const Node& line, const Mesh& mesh, const Textures& textures, ModelStyle style)
    {
        const FMatrix4 placement = placementOf(line);
        style.light = [&](const Vertex& vertex) {
            // A figure will not stay as it was made, so all of it takes the light that falls on its front.
            const FVector3 normal = style.rig ? FVector3{0, 0, -1} : vertex.normal;
            return m_lamps.lightAt(transformPoint(vertex.position, placement),
                                   unit(transformDirection(normal, placement)));
        };
        ModelFile model = m_files.makeModel(mesh, textures, style);
        model.localMatrix = placement;
        model.transparent |= line.hasFlag("transparent");
        const std::string name = m_stage.pathOf(line.word(0), "mdl");
        if (m_files.has(name))
            line.fail("there is already a model '{}'", line.word(0));
        return m_scene.models.emplace_back(m_files.add(name, model.write()));
    }

    void addModel(const Node& line)
    {
        const bool moves = line.findChild("on");
        line.expect(1, 1 + line.hasFlag("transparent"), moves ? "at turn" : "at turn scale");
        const std::string name = place(line, buildMesh(line, "on"), m_stage.m_textures, {});
        if (!moves)
            return;
        const int frames = roundToInt(m_scene.clock.frameCount);
        ModelAnimationFile animation{.position = trackOf(line, "at", {}, frames)};
        const FVec3Track turns = trackOf(line, "turn", {}, frames);
        for (std::size_t i = 0; i < turns.frames.size(); ++i)
            animation.rotation.add(turns.frames[i], rotationOf(makeTurn(turns.values[i])));
        m_scene.animatedModels.push_back({name, m_files.add(m_stage.pathOf(line.word(0), "anm"), animation.write())});
    }

    /// A figure that belongs to the set, and loops one of the stage's clips.
    void addExtra(const Node& line)
    {
        line.expect(3, 3, "wears parts clip at turn scale");
        const Wardrobe& cast = wardrobe(line);
        const AvatarRecord look = lookOf(line, 1);
        if (std::ranges::none_of(m_stage.m_source.children, [&](const Node& other) {
                return other.keyword == "clip" && other.word(0) == line.option("clip");
            }))
            line.fail("the stage has no clip '{}'", line.option("clip"));
        m_scene.skinnedModels.push_back(
            {place(line, cast.meshOf(look, line.listOption("parts")), cast.textures(), cast.styleOf(look)),
             m_files.add(m_stage.pathOf(line.word(0), "skl"), cast.rig().skeleton().write()),
             m_stage.pathOf(line.option("clip"), "anm")});
    }

    /// The files of a figure that the game puts together itself.
    void addFigure(const Node& line)
    {
        line.expect(2, 2, "wears skeleton");
        const Wardrobe& cast = wardrobe(line);
        const AvatarRecord look = lookOf(line, 0);
        m_files.add(m_stage.pathOf(line.option("skeleton"), "skl"), cast.rig().skeleton().write());
        for (const Node& file : line.children) {
            file.expect(1, 1, "parts");
            const Mesh mesh = cast.meshOf(look, file.listOption("parts"));
            m_files.add(m_stage.pathOf(file.word(0), "mdl"),
                        m_files.makeModel(mesh, cast.textures(), cast.styleOf(look)).write());
        }
    }

    const Stage& m_stage;
    SceneFiles m_files;
    StageFile m_scene;
    Lamps m_lamps;
    LightFile m_light = figureLight();
};

std::vector<Stage> Stage::readAll(Project& project)
{
    const std::shared_ptr<const Wardrobe> wardrobe = Wardrobe::read(project);
    const Scope& shared = project.sources().library("stages/parts", &Wardrobe::scope(project)).scope;
    std::vector<Stage> stages;
    for (const std::string& path : project.sources().files("stages")) {
        for (const Node& line : project.sources().read(path, &shared)) {
            if (line.keyword != "scene")
                line.fail("expected 'scene'");
            stages.emplace_back(line, Textures::read(line.children, project), wardrobe);
        }
    }
    return stages;
}

Stage::Stage(Node source, Textures textures, std::shared_ptr<const Wardrobe> wardrobe)
    : m_source(std::move(source)), m_textures(std::move(textures)), m_wardrobe(std::move(wardrobe))
{
    m_source.expect(1, 1 + m_source.hasFlag("packed"), "frames");
    if (!path().ends_with(".scn"))
        m_source.fail("a stage is named by the path of its .scn file");
}

std::string Stage::pathOf(std::string_view name, std::string_view extension) const
{
    return fmt::format("{}{}.{}", path().substr(0, path().rfind('/') + 1), name, extension);
}

std::vector<std::string> Stage::inputs() const
{
    return {m_source.fingerprint(), m_textures.fingerprint(), m_wardrobe ? m_wardrobe->digest() : ""};
}

SceneFiles Stage::makeFiles() const
{
    return Builder(*this).build();
}

Output Stage::makeOutput() const
{
    Output loose = makeFiles().output();
    if (!m_source.hasFlag("packed"))
        return loose;
    Output output;
    DirectoryFile directory;
    for (const OutputFile& file : loose) {
        if (file.name == path())
            output.push_back(file);
        else
            directory.add(file.name, file.content);
    }
    output.push_back({path().substr(0, path().rfind('.')) + ".dir", directory.write()});
    return output;
}

LightFile figureLight()
{
    return {.direction = normalize({.34f, -.42f, .84f}), .ambient = {.92f, .92f, .96f}, .diffuse = {.72f, .69f, .62f}};
}

CameraFile makeCamera(const Node& line)
{
    line.expect(1, 2, "eye target fov parts");
    const int frames = line.arguments.size() > 1 ? line.integer(1) : k_stillCameraFrames;
    if (frames < k_stillCameraFrames)
        line.fail("a camera has at least {} frames", k_stillCameraFrames);
    CameraFile camera{static_cast<std::uint32_t>(frames),
                      trackOf(line, "eye", {0, 0, -1}, frames),
                      trackOf(line, "target", {}, frames),
                      {}};
    const FVec3Track angles = trackOf(line, "fov", {30, 30, 30}, frames);
    for (std::size_t i = 0; i < angles.frames.size(); ++i)
        camera.fieldOfView.add(angles.frames[i], angles.values[i].x);
    return camera;
}

} // namespace contentc
