#include "contentc/CommandLine.h"
#include "contentc/Project.h"
#include "contentc/scene/CastCompiler.h"
#include "contentc/scene/LookPictures.h"
#include "contentc/scene/Modeller.h"
#include "contentc/scene/ScenePreview.h"
#include "contentc/scene/Studio.h"
#include "engine/AGEngine.h"
#include "engine/animation/AGSkin.h"
#include "engine/animation/AGSkinAnimation.h"
#include "engine/resources/AGDirectory.h"
#include "engine/scene/AGAvatar.h"
#include "engine/scene/AGBackground.h"
#include "engine/scene/AGCamera.h"
#include "engine/scene/AGScene.h"
#include "framework/core/FString.h"
#include "framework/core/Hash.h"
#include "framework/files/FXmlSerializer.h"
#include "game/model/players/LookImageNames.h"
#include "support/Drawing.h"
#include "support/TemporaryFolder.h"

#include <set>

using namespace contentc;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

/// The game's own kit, avatars and cast, with a stage of the test's.
class SceneTest : public testing::Test {
protected:
    SceneTest()
    {
        const Sources real(CommandLine({}, "").contentFolder());
        for (const char* folder : {"kit", "avatars", "cast", "stages/parts"}) {
            for (const std::string& path : real.files(folder))
                m_folder.write(path, real.text(path));
        }
    }

    Project& projectWith(const std::string& stageLines = "", const std::string& stageOptions = "")
    {
        m_folder.write("stages/test.vlv",
                       "scene set/test.scn " + stageOptions + FString::replaceAll("\n" + stageLines, "\n", "\n    "));
        return m_project.emplace(m_folder.path());
    }

    TemporaryFolder m_folder;
    std::optional<Project> m_project;
};

std::vector<std::string> listIn(const SceneFiles& files, const std::wstring& file, std::string_view key)
{
    std::vector<std::string> names;
    FXmlSerializer(asText(files.get(FString::toAscii(file))), "list").serialize(key, names);
    return names;
}

TEST_F(SceneTest, SolidShapesFaceOutwardsAndHaveTheirSize)
{
    const std::pair<const char*, float> cases[] = {
        {"ball 2 sides=60", 4.19f},
        {"box 1,2,3", 6},
        {"box 2,2,2 round=.2 cuts=3", 7.77f},
        {"box 1,2,3 scale=-1,1,1", 6},
        {"box 1,2,3 at=4,0,0 turn=20,30,40 mirror", 12},
        {"lathe 0,3 1,3 1,0 0,0 sides=90", 9.42f},
        {"prism 0,0 0,2 1,2 1,1 2,1 2,0 depth=2", 6},
        {"ring 20 r=1 sides=40 steps=90", 197},
        {"tube sides=60\n        via 0,0,0 r=0\n        via 0,0,0 r=1\n        via 3,0,0\n        via 3,0,0 r=0",
         9.42f},
    };
    for (const auto& [shape, expected] : cases) {
        const Mesh mesh =
            buildMesh(Stage::readAll(projectWith(std::string("model it\n    ") + shape))[0].source().child("model"));
        float volume = 0;
        for (const auto& [surface, corners] : mesh) {
            for (std::size_t i = 0; i < corners.size(); i += 3) {
                const FVector3 a = corners[i].position;
                const FVector3 outwards = cross(corners[i + 2].position - a, corners[i + 1].position - a);
                volume += dot(a, outwards) / 6;
                ASSERT_GT(dot(corners[i].normal, outwards), 0) << shape;
            }
        }
        EXPECT_NEAR(volume, expected, expected / 100) << shape;
    }
}

TEST_F(SceneTest, FeetStayPlantedAndHandsReachTheirPlaces)
{
    Project& project = projectWith("clip act 40\n    on 0 stand\n    on 20 move=3,-9,0 Leg=10,8,0 Arm=25,80,-20");
    const SceneFiles files = Stage::readAll(project)[0].makeFiles();
    const SkeletonFile skeleton = Wardrobe::read(project)->rig().skeleton();
    const SkinAnimationFile clip = SkinAnimationFile::read(files.get("set/act.anm"));
    const auto placeAtMiddle = [&](std::string_view name) {
        const auto bone = std::ranges::find(skeleton.bones, hashName(name), &SkeletonFile::Bone::nameHash);
        return transformPoint(-bone->bindMatrix.translation(),
                              skinningOf(skeleton, clip, 20).at(bone - skeleton.bones.begin()));
    };
    EXPECT_LT(length(placeAtMiddle("Bone_FootL") - FVector3{10, 8, 0}), .01f);
    EXPECT_LT(length(placeAtMiddle("Bone_FootR") - FVector3{-10, 8, 0}), .01f);
    EXPECT_LT(length(placeAtMiddle("Bone_HandR") - FVector3{-25 + 3, 80 - 9, -20}), .01f);
    EXPECT_LT(placeAtMiddle("Bone_KneeR").z, -5);
}

TEST_F(SceneTest, FaultsNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"model it\n    blob 3", "test.vlv:3: error: unknown shape"},
        {"model it\n    ball 3 texture=plaid", "test.vlv:3: error: unknown texture"},
        {"model it\n    ball 3 colour=skin", "test.vlv:3: error: 'skin' is not a colour"},
        {"marker it\nmarker it", "test.vlv:3: error: there is already a model"},
        {"camera it 10\n    on 0\n    on 11", "test.vlv:4: error: keys start at frame 0"},
        {"clip it 40\n    on 0 Tail=1", "test.vlv:3: error: the rig has no 'Tail'"},
        {"clip it 20", "test.vlv:2: error: a clip has an even number"},
        {"extra it male 1 clip=none", "test.vlv:2: error: the stage has no clip"},
    };
    for (const auto& [lines, report] : cases) {
        const Stage stage = Stage::readAll(projectWith(lines))[0];
        EXPECT_THAT([&] { stage.makeFiles(); }, ThrowsMessage<SourceError>(HasSubstr(report)));
    }
}

TEST_F(SceneTest, EveryAvatarHasItsItemsAndTheirPicturesWithinTheTriangleBudget)
{
    const auto wardrobe = Wardrobe::read(projectWith());
    std::set<std::string> pictures;
    for (const auto& list : {listPortraits(*wardrobe), listItemPreviews(*wardrobe)}) {
        for (const LookPicture& picture : list)
            EXPECT_TRUE(pictures.insert(picture.key).second) << picture.key;
    }

    const char* const lists[] = {"Hairstyles_Options", "Eyewear_Options", "Tops_Options", "Bottoms_Options",
                                 "Footwear_Options"};
    for (const Sex sex : {Sex::k_female, Sex::k_male}) {
        const SceneFiles files = wardrobe->makeModels(sex);
        const auto trianglesOf = [&files](const std::string& name) {
            std::size_t count = 0;
            for (const ModelFile::Mesh& mesh : ModelFile::read(files.get(name)).meshes)
                count += mesh.triangleIndices.size() / 3;
            return count;
        };
        for (int base = 1; base <= k_baseAvatarsPerSex; ++base) {
            const AvatarRecord look = plainLook(sex, base);
            std::size_t average = 0;
            for (const char* part : {"head", "eye_left", "eye_right"})
                average += trianglesOf(listIn(files, look.baseAvatar, part).at(0));
            for (const ItemCategory category : k_itemCategories) {
                const std::vector<std::string> items =
                    listIn(files, look.baseAvatar, lists[category - k_itemHairstyle]);
                ASSERT_EQ(items.size(), k_itemsPerCategory);
                for (const std::string& item : items) {
                    average += trianglesOf(item) / k_itemsPerCategory;
                    EXPECT_TRUE(pictures.contains(itemPreviewName(category, item))) << item;
                    EXPECT_TRUE(category != k_itemHairstyle || pictures.contains(portraitName(look, item))) << item;
                }
            }
            EXPECT_LE(average, 4200u);
        }
    }
}

TEST_F(SceneTest, AnItemTooManyOrTooFewIsBlamedOnItsLine)
{
    const std::string tops(asText(m_folder.read("avatars/4-tops.vlv")));
    const auto called = [](std::string_view source, std::string_view line) {
        const auto number = std::ranges::count(source.substr(0, source.find(line)), '\n') + 1;
        return fmt::format("4-tops.vlv:{}: note: called from here", number);
    };
    const std::string more = tops + "garment female lilac #b48ad8\n";
    const std::string fewer = FString::replaceAll(tops, "garment female sequins", "garment male sequins");
    const std::pair<std::string, std::string> cases[] = {
        {more, called(more, "garment female lilac")},
        {fewer, called(fewer, "garment female waistcoat")},
    };
    for (const auto& [source, report] : cases) {
        m_folder.write("avatars/4-tops.vlv", source);
        EXPECT_THAT([&] { Wardrobe::read(projectWith())->makeModels(Sex::k_female); },
                    ThrowsMessage<SourceError>(HasSubstr(report)));
    }
}

TEST_F(SceneTest, EveryKitHasAllItsListsAndItsClipsJoinUp)
{
    const auto wardrobe = Wardrobe::read(projectWith());
    for (const Node* kit : wardrobe->findAll("kit")) {
        const SceneFiles files = wardrobe->makeKit(*kit);
        for (const std::string_view kind : FString::split(
                 "Menu_Loop Menu_Loop_Break ClapHappy_Loop ClapSad_Loop Idle_Loop Idle_Loop_Break Idle_Think_Loop "
                 "Lose_Small Lose_Big Win_Small Win_Medium Win_Big Pass ZNQ_IdlePress_Mute_Loop "
                 "ZNQ_Idle_Press_Loop_Break ZNQ_HitButton_Mute ZNQ_HitButton_Talking ZNQ_IdlePress_Talking "
                 "WX_HitButton_Left WX_IdlePress_Left WX_WalkStop_Left WX_HitButton_Right WX_IdlePress_Right "
                 "WX_WalkStop_Right VLVO_Anticipation",
                 ' ')) {
            const std::string name =
                listIn(files, AvatarRecord::animationKitFile(sexOf(*kit, 0), attitudeOf(*kit, 1)), kind).at(0);
            const SkinAnimationFile clip = SkinAnimationFile::read(files.get(name));
            for (const SkinAnimationFile::BoneTrack& track : clip.tracks) {
                const auto pointAt = [&](float frame) {
                    return transformPoint({1, 2, 3}, placeAt(track.position, track.rotation, frame));
                };
                EXPECT_THAT(track.rotation.frames.back(), testing::AnyOf(0, clip.frameCount)) << name;
                EXPECT_LT(length(pointAt(0) - pointAt(clip.frameCount)), .01f) << name;
            }
        }
    }
}

TEST_F(SceneTest, EveryItemIsUnlockedByExactlyOneThing)
{
    Sources& sources = projectWith().sources();
    const CastFiles cast = readCast(sources.read(sources.files("cast")));
    EXPECT_EQ(cast.unlocks.size(), 2 * k_itemCategories.size() * k_itemsPerCategory);
    for (int kind = k_unlockFirstGameType; kind < k_unlockFirstCodeWord + k_codeWordCount; ++kind)
        EXPECT_EQ(std::ranges::count(cast.unlocks, kind, &UnlockRecord::kind), 2) << kind;

    m_folder.write("cast/spoilt.vlv", "preset ZOE female 1 shy wears=0,11,0,0,0");
    EXPECT_THAT([&] { readCast(sources.read(sources.files("cast"))); },
                ThrowsMessage<SourceError>(HasSubstr("its eyewear is not a starting item")));
}

TEST_F(SceneTest, TheEngineDrawsAPackedStageAsThePreviewDoes)
{
    Project& project = projectWith(R"vlv(
ambient #889
lamp #fc8 at=-100,200,-150 reach=600
texture digit 32 32
    for i in 0..11
        frame
            <rect width="32" height="32" fill="$(i == 1 ? '#f00' : '#00f')"/>
model walls
    quad 900,500 at=0,200,90 cuts=8 colour=#14707a
    quad 900,2000 turn=90,0,0 colour=#7d4a1c
    lathe 0,60 14,56 6,30 20,0 at=150,0,0 colour=#f2c14e finish=metal
model numbers at=-40,170,0
    for i in 0..2
        quad 36 at=$(i * 40),0,0 texture=digit
model flag
    box 60,30,10 round=4 colour=#f0573f
    on 0 at=-160,20,0
    on 20 at=-160,120,0 turn=0,30,40
model beam at=0,0,-60
    quad 60,200 at=120,100,0 colour=#ffe08060 additive
clip cheer 40
    on 0 stand
    on 10 armsUp laugh
extra fan male 2 wears=2,2,1,2,1 clip=cheer at=-60,0,0 turn=0,-20,0
clip still 40
    on 0 stand
marker spot at=60,0,0 turn=0,20,0
figure female 1 skeleton=guest
    file guest
camera view 20 target=0,95,0
    on 0 eye=200,140,-500
    on 20 eye=0,120,-480
)vlv",
                                   "frames=20 packed");
    const Bitmap preview = previewScene(project, {.subject = {"test"}, .frame = 12, .size = k_screenSize});

    TestContext game({.preparePlatform = drawOffscreen});
    Painter& painter = game.addModule<Painter>();
    game.addModule<FGraphModule>(std::make_unique<AGEngine>());
    game.startModules();
    const Output files = Stage::readAll(project)[0].makeOutput();
    ASSERT_EQ(files.size(), 2u);
    for (const OutputFile& file : files)
        game.addFile(file.name, file.content);

    AGResourceManager& resources = engine().resources();
    const AGDirectory directory("set/test.dir");
    const auto scene = makeHandle<AGScene>();
    const auto background = makeHandle<AGBackground>();
    background->load("set/test.scn");
    background->showAll();
    background->setDigitDisplay("set/numbers.mdl", "012");
    scene->setBackground(background);
    const auto camera = resources.load<AGCamera>("set/view.cam");
    camera->setViewport(FRect::at({}, k_screenSize));
    camera->setProjection(k_screenSize.width, k_screenSize.height, 1, 5000);
    scene->setCamera(camera);
    const auto guest = makeHandle<AGAvatar>();
    scene->addAvatar(guest);
    guest->setSkeleton(resources.load<AGSkin>("set/guest.skl"));
    guest->loadPart("set/guest.mdl", 0);
    guest->playAnimationNow(resources.load<AGSkinAnimation>("set/still.anm"));
    guest->placeAtMarker(scene, "set/spot.mdl");
    guest->show();
    scene->update(400);
    const platform::Picture drawn = painter.paint([&](FRenderer& renderer) { scene->draw(*renderer.device()); });

    // Only the edges may differ, which the preview smooths.
    int different = 0;
    for (int y = 0; y < k_screenSize.height; ++y) {
        for (int x = 0; x < k_screenSize.width; ++x) {
            const FColor a = preview.at(x, y), b = FColor::fromArgb(drawn.at(x, y));
            different += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24;
        }
    }
    EXPECT_LT(different, 6500);
}

TEST_F(SceneTest, ARowOfTheAudienceDrawsNothingAlongItsTopEdge)
{
    // A wall that takes no light, behind a row seen straight on: whatever the row's top edge adds to it shows.
    constexpr FColor k_wall = FColor::rgba(0x14, 0x70, 0x7a);
    Project& project = projectWith(R"vlv(
theatreTextures
model wall
    quad 4000,2000 at=0,0,400 colour=#14707a finish=glow
crowdRow row 0 0
camera view eye=0,100,-700 target=0,100,0 fov=30
)vlv",
                                   "packed");
    TestContext game({.preparePlatform = drawOffscreen});
    Painter& painter = game.addModule<Painter>();
    game.addModule<FGraphModule>(std::make_unique<AGEngine>());
    game.startModules();
    for (const OutputFile& file : Stage::readAll(project)[0].makeOutput())
        game.addFile(file.name, file.content);

    const AGDirectory directory("set/test.dir");
    const auto scene = makeHandle<AGScene>();
    const auto background = makeHandle<AGBackground>();
    background->load("set/test.scn");
    background->showAll();
    scene->setBackground(background);
    const auto camera = engine().resources().load<AGCamera>("set/view.cam");
    camera->setViewport(FRect::at({}, k_screenSize));
    camera->setProjection(k_screenSize.width, k_screenSize.height, 1, 5000);
    scene->setCamera(camera);
    scene->update(0);
    const platform::Picture drawn = painter.paint([&](FRenderer& renderer) { scene->draw(*renderer.device()); });

    // Where the top edge of the row is on the screen.
    const AGModel& row = *background->models().at(1);
    ASSERT_EQ(row.meshes().size(), 1u);
    const FVector3 top = transformPoint({0, row.meshes()[0].bounds().second.y, 0}, row.localMatrix());
    const FVector3 seen = transformPoint(top, camera->view());
    const FMatrix4 projection = camera->projection();
    const float y = seen.x * projection[1] + seen.y * projection[5] + seen.z * projection[9] + projection[13];
    const float w = seen.x * projection[3] + seen.y * projection[7] + seen.z * projection[11] + projection[15];
    const int edge = roundToInt((1 - y / w) * k_screenSize.height / 2);
    ASSERT_GT(edge, 100);
    ASSERT_LT(edge, 500);

    int marked = 0;
    for (int line = edge - 2; line <= edge + 2; ++line) {
        for (int x = 0; x < k_screenSize.width; ++x) {
            const FColor c = FColor::fromArgb(drawn.at(x, line));
            marked += std::max({std::abs(c.r - k_wall.r), std::abs(c.g - k_wall.g), std::abs(c.b - k_wall.b)}) > 4;
        }
    }
    EXPECT_EQ(marked, 0) << "pixels along the top edge, at line " << edge;
}

} // namespace
