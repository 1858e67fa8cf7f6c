#include "contentc/scene/ScenePreview.h"

#include "contentc/Project.h"
#include "contentc/scene/CastCompiler.h"
#include "contentc/scene/LookPictures.h"
#include "contentc/scene/Space.h"
#include "contentc/scene/Studio.h"
#include "engine/formats/StageFile.h"

namespace contentc {
namespace {

constexpr FColor k_backdrop = FColor::rgba(18, 92, 108);
constexpr FSize k_figureSize{150, 210};
constexpr int k_sheetWidth = 1800;

void paste(Bitmap& sheet, const Bitmap& picture, FPoint at)
{
    for (int y = 0; y < picture.size.height; ++y) {
        for (int x = 0; x < picture.size.width; ++x) {
            FColor& under = sheet.at(at.x + x, at.y + y);
            under = toColor(lerp(toVector(under), toVector(picture.at(x, y)), picture.at(x, y).a / 255.f));
        }
    }
}

Bitmap sheetOf(const std::vector<Bitmap>& pictures)
{
    const FSize cell = pictures.at(0).size;
    const int count = static_cast<int>(pictures.size());
    const int fitting = std::max(k_sheetWidth / cell.width, 1);
    const int columns = std::min(count, fitting > 6 ? fitting - fitting % 6 : fitting);
    Bitmap sheet({columns * cell.width, (count + columns - 1) / columns * cell.height}, k_backdrop);
    for (int i = 0; i < count; ++i)
        paste(sheet, pictures[i], {i % columns * cell.width, i / columns * cell.height});
    return sheet;
}

class Previewer final {
public:
    Previewer(Project& project, const ScenePreviewRequest& request)
        : m_project(project), m_request(request), m_wardrobe(Wardrobe::read(project))
    {
        if (!m_wardrobe || request.subject.empty())
            Location().fail("there is nothing to preview");
        const CastFiles cast = readCast(project.sources().read(project.sources().files("cast")));
        m_looks = cast.presetLooks;
        m_looks.insert(m_looks.end(), cast.computerCharacters.begin(), cast.computerCharacters.end());
    }

    Bitmap draw()
    {
        const std::string& subject = m_request.subject.front();
        if (subject == "cast") {
            for (const AvatarRecord& look : m_looks)
                addFigure(modelOf(look), posed("stand"));
        } else if (subject == "poses") {
            for (const auto& [name, pose] : m_wardrobe->poses())
                addFigure(modelOf(m_looks.front()), posed(name));
        } else if (subject == "portraits" || subject == "items") {
            for (const LookPicture& picture :
                 subject == "items" ? listItemPreviews(*m_wardrobe) : listPortraits(*m_wardrobe))
                m_pictures.push_back(renderLookPicture(*m_wardrobe, picture, sizeOr({96, 96})));
        } else if (const auto word = std::ranges::find(k_categoryWords, subject); word != k_categoryWords.end()) {
            addItems(k_itemCategories[word - k_categoryWords.begin()]);
        } else if (std::ranges::count(k_sexWords, subject)) {
            addKit(m_wardrobe->find("kit", {subject, m_request.subject.back()}));
        } else {
            return drawStages();
        }
        return sheetOf(m_pictures);
    }

private:
    FSize sizeOr(FSize fallback) const { return m_request.size.isEmpty() ? fallback : m_request.size; }

    ModelFile modelOf(const AvatarRecord& look)
    {
        return m_files.makeModel(m_wardrobe->meshOf(look), m_wardrobe->textures(), m_wardrobe->styleOf(look));
    }

    std::vector<FMatrix4> posed(const std::string& name) const
    {
        Pose pose = m_wardrobe->poses().at(name);
        pose.merge(Pose(m_wardrobe->poses().at("stand")));
        return skinningOf(m_wardrobe->rig().skeleton(), m_wardrobe->rig().solve(pose));
    }

    void addFigure(ModelFile model, const std::vector<FMatrix4>& bones)
    {
        model.localMatrix = makeTurn({0, m_request.turn, 0});
        Studio studio(sizeOr(k_figureSize),
                      makeCamera(m_wardrobe->find("shot", {m_request.camera.empty() ? "figure" : m_request.camera})));
        studio.draw(model, m_files, bones);
        m_pictures.push_back(studio.picture());
    }

    void addItems(ItemCategory category)
    {
        for (const Sex sex : {Sex::k_female, Sex::k_male}) {
            for (int item = 0; item < k_itemsPerCategory; ++item) {
                AvatarRecord look = plainLook(sex, item % k_baseAvatarsPerSex + 1);
                look.item(category) = item;
                addFigure(modelOf(look), posed("stand"));
            }
        }
    }

    /// Six moments of every clip.
    void addKit(const Node& kit)
    {
        constexpr int k_moments = 6;
        const ModelFile model = modelOf(*std::ranges::find(
            m_looks, AvatarRecord::animationKitFile(sexOf(kit, 0), attitudeOf(kit, 1)), &AvatarRecord::animationKit));
        for (const Node& line : kit.children) {
            if (line.keyword != "clip")
                continue;
            const SkinAnimationFile clip = bakeClip(line, m_wardrobe->rig(), m_wardrobe->poses());
            for (int moment = 1; moment <= k_moments; ++moment)
                addFigure(model, skinningOf(m_wardrobe->rig().skeleton(), clip,
                                            m_request.frame + clip.frameCount * moment / (k_moments + 1)));
        }
    }

    Bitmap drawStages()
    {
        const std::vector<Stage> stages = Stage::readAll(m_project);
        Bitmap result(sizeOr(k_screenSize), k_backdrop);
        for (const std::string& name : m_request.subject) {
            const auto stage =
                std::ranges::find_if(stages, [&](const Stage& one) { return one.path() == one.pathOf(name, "scn"); });
            if (stage == stages.end())
                Location().fail("there is no stage '{}'", name);
            paste(result, drawStage(*stage, result.size), {});
        }
        return result;
    }

    /// With somebody on every marker.
    Bitmap drawStage(const Stage& stage, FSize size)
    {
        const SceneFiles files = stage.makeFiles();
        const StageFile scene = StageFile::read(files.get(stage.path()));
        const std::string camera = m_request.camera.empty() ? stage.source().child("camera").word(0) : m_request.camera;
        Studio studio(size, CameraFile::read(files.get(stage.pathOf(camera, "cam"))), m_request.frame,
                      LightFile::read(files.get(scene.lights.front())));

        std::vector<std::pair<ModelFile, std::vector<FMatrix4>>> transparent;
        std::size_t markers = 0;
        for (const std::string& name : scene.models) {
            auto [model, bones] = animate(name, scene, files);
            if (model.meshes.empty()) {
                ModelFile figure = modelOf(m_looks[markers++ * 7 % m_looks.size()]);
                figure.localMatrix = model.localMatrix;
                studio.draw(figure, m_files, posed("stand"));
            } else if (model.transparent) {
                transparent.emplace_back(std::move(model), std::move(bones));
            } else {
                studio.draw(model, files, bones);
            }
        }
        std::ranges::stable_sort(transparent, std::greater{},
                                 [&](const auto& entry) { return studio.depthOf(entry.first); });
        for (const auto& [model, bones] : transparent)
            studio.draw(model, files, bones);
        return studio.picture();
    }

    std::pair<ModelFile, std::vector<FMatrix4>> animate(const std::string& name, const StageFile& scene,
                                                        const SceneFiles& files) const
    {
        ModelFile model = ModelFile::read(files.get(name));
        for (const StageFile::AnimatedModel& moving : scene.animatedModels) {
            if (moving.model == name) {
                const ModelAnimationFile motion = ModelAnimationFile::read(files.get(moving.animation));
                model.localMatrix = placeAt(motion.position, motion.rotation, m_request.frame);
            }
        }
        for (const StageFile::SkinnedModel& extra : scene.skinnedModels) {
            if (extra.model == name)
                return {model, skinningOf(SkeletonFile::read(files.get(extra.skeleton)),
                                          SkinAnimationFile::read(files.get(extra.animation)), m_request.frame)};
        }
        return {model, {}};
    }

    Project& m_project;
    const ScenePreviewRequest& m_request;
    std::shared_ptr<const Wardrobe> m_wardrobe;
    std::vector<AvatarRecord> m_looks;
    SceneFiles m_files{""};
    std::vector<Bitmap> m_pictures;
};

} // namespace

Bitmap previewScene(Project& project, const ScenePreviewRequest& request)
{
    return Previewer(project, request).draw();
}

} // namespace contentc
