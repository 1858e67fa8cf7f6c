#include "engine/formats/DirectoryFile.h"
#include "engine/formats/LightFile.h"
#include "engine/formats/MaterialFile.h"
#include "engine/formats/PictureFile.h"
#include "engine/formats/StageFile.h"
#include "framework/core/Hash.h"
#include "framework/files/ByteWriter.h"
#include "framework/media/image/RiffPalette.h"
#include "framework/scene/formats/AnimationFile.h"
#include "framework/scene/formats/CameraFile.h"
#include "framework/scene/formats/ModelFile.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/scene/formats/SceneLightFile.h"
#include "framework/scene/formats/SkeletonFile.h"
#include "framework/scene/formats/TextureAnimFile.h"
#include "framework/scene/formats/VertexColorAnimationFile.h"
#include "support/Failures.h"

namespace {

/// Spells out bytes by hand: an int takes four, a double is a float, `Words` take two each.
using Words = std::vector<int>;

template <class... Fields>
Bytes spell(const Fields&... fields)
{
    LittleEndianWriter writer;
    const auto write = [&]<class Field>(const Field& field) {
        if constexpr (std::is_integral_v<Field>)
            writer.writeInt32(field);
        else if constexpr (std::is_floating_point_v<Field>)
            writer.writeFloat(static_cast<float>(field));
        else if constexpr (std::is_same_v<Field, Bytes>)
            writer.writeBytes(field);
        else if constexpr (std::is_same_v<Field, Words>)
            for (const int word : field)
                writer.writeInt16(word);
        else
            writer.writeCString(field);
    };
    (write(fields), ...);
    return writer.take();
}

const Bytes k_identity = spell(1., 0., 0., 0., 0., 1., 0., 0., 0., 0., 1., 0., 0., 0., 0., 1.);
const AGTrackPosition k_path{{0, 9}, {{1, 2, 3}, {4, 5, 6}}};
const Bytes k_pathBytes = spell(2, 0., 9., 1., 2., 3., 4., 5., 6.);
const AGTrackRotation k_turn{{3}, {{0, 1, 0, 0}}};
const Bytes k_turnBytes = spell(1, 3., 0., 1., 0., 0.);
const AGTrackEvent k_events{{{AGTrackEvent::k_crossfadeFrames, 9}, {AGTrackEvent::k_loopStart, 12}}};
const Bytes k_eventBytes = spell(2, Words{2, 4, 9, 12});

/// The file is written as exactly these bytes and read back from them. Cut short anywhere it is refused, and with
/// any byte damaged it is either read or refused.
template <class File, class... Extras>
void expectFormat(const File& file, const Bytes& bytes, const Extras&... extras)
{
    SCOPED_TRACE(typeid(File).name());
    EXPECT_EQ(file.write(), bytes);
    EXPECT_TRUE(File::read(bytes, extras...) == file);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_THROW(File::read(ByteView(bytes).first(i), extras...), FDebug::LoomcraftException) << i;
        Bytes damaged = bytes;
        damaged[i] = 0xFF;
        try {
            File::read(damaged, extras...);
        } catch (const FDebug::LoomcraftException&) {
        }
    }
}

Bytes withInt(Bytes bytes, std::size_t offset, int value)
{
    std::ranges::copy(spell(value), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

ModelFile sampleModel()
{
    return {.positions = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
            .normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
            .colors = {0x80112233},
            .coordinates = {{0.25f, 0.5f}},
            .skin = {{2, 1, {7}}, {0, 2, {1, 2}, {0.25f, 0.75f}}, {1, 3, {3, 4, 5}, {0.5f, 0.25f, 0.25f}}},
            .attachBoneHash = 11,
            .attachModelHash = 12,
            .meshes = {{ModelFile::k_sphereMap, {2, 1, 0}, {0, 0, 0}, {}, {0, 2, 1}, "brass.mat"}},
            .transparent = true};
}

TEST(EngineFormats, Models)
{
    const Bytes pool = spell(3, 3, 1, 1, 1., 2., 3., 4., 5., 6., 7., 8., 9., 1., 0., 0., 0., 1., 0., 0., 0., 1.,
                             0x80112233, 0.25, 0.5);
    const Bytes skin = spell(1, 1, 1, Words{2, 0, 1}, Words{7, 1, 2, 3, 4, 5}, 0.25, 0.75, 0.5, 0.25, 0.25);
    const Bytes mesh = spell(0, 4, 3, 3, 0, 3, 1, 0, Words{2, 1, 0}, Words{0, 0, 0}, Words{0, 2, 1});
    const Bytes bytes = spell(pool, skin, k_identity, 1, 1, 11, 12, mesh, "brass.mat", 1);
    expectFormat(sampleModel(), bytes);

    const std::size_t counts = pool.size() + skin.size() + k_identity.size(), record = counts + 16;
    const std::tuple<std::size_t, int, const char*> damages[] = {
        {4, 2, "a normal for each"},           {pool.size() + 12, 3, "skin record"},
        {counts + 4, 2, "material for each"},  {record + 4, 6, "blend mode"},
        {record + 12, 2, "only some"},         {record + 24, 2, "more triangles"},
        {record + 32, 3, "names no position"}, {record + 38, 1, "names no colour"},
        {record + 44, 3, "names no vertex"},   {16, 0x7FC00000, "not finite"},
    };
    for (const auto& [offset, value, cause] : damages) {
        const Bytes damaged = withInt(bytes, offset, value);
        EXPECT_THAT([&] { ModelFile::read(damaged); }, failsWith(cause));
    }
}

TEST(EngineFormats, SkeletonsAnimationsAndCameras)
{
    const Bytes skeleton = spell(2, 5, k_identity, Words{255}, 6, k_identity, Words{0});
    expectFormat(SkeletonFile{{{5}, {6, {}, 0}}}, skeleton);
    expectFormat(SkinAnimationFile{40, 30, {{3, k_path, k_turn}}, k_events},
                 spell(40., 30., 1, Words{3}, 0, k_pathBytes, k_turnBytes, k_eventBytes));
    expectFormat(ModelAnimationFile{{7, 8}, k_path, k_turn}, spell(7., 8., k_pathBytes, k_turnBytes));
    expectFormat(CameraFile{9, k_path, {}, {{0}, {45}}}, spell(9, k_pathBytes, 0, 0, 0, 1, 0., 45.));

    EXPECT_THAT([] { SkeletonFile::read(spell(0)); }, failsWith("no bone"));
    EXPECT_THAT([] { SkeletonFile::read(spell(2, 5, k_identity, Words{255}, 6, k_identity, Words{1})); },
                failsWith("before its parent"));
    EXPECT_THAT([] { CameraFile::read(spell(9, 0, 0, 0, 0, 0)); }, failsWith("field of view"));
    EXPECT_THAT([] { CameraFile::read(spell(9, 0, 0, 0, 0, 2, 5., 1., 45., 45.)); }, failsWith("out of order"));
}

TEST(EngineFormats, StagesAndLights)
{
    const StageFile stage{{"a", "b"}, {k_events, 60, 15}, {{"a", "a.skl", "a.anm"}}, {{"b", "b.anm"}}, {"sun"}};
    const Bytes clock = spell(k_eventBytes, 60., 15.), records = spell("a", "a.skl", "a.anm", "b", "b.anm");
    expectFormat(stage.clock, clock);
    expectFormat(stage, spell(2, "a", "b", clock, 0, 0, 1, 1, 0, records, 1, "sun"));
    EXPECT_TRUE(StageFile::read(spell(2, "a", "b", clock, 1, "x", 1, "y", "z", 1, 1, 1, records, "w", 1, "sun")) ==
                stage);
    EXPECT_THAT([&] { StageFile::read(spell(1, "a", clock, 0, 0, 1, 1, 0, records, 1, "sun")); }, failsWith("lacks"));
    EXPECT_THAT([&] { StageFile::read(spell(0, clock, 0, 0, 0, 0, 0, 0)); }, failsWith("no light"));

    const Bytes light = spell(k_identity, Bytes(12), 1, 0, 20., 40., 500., 1., 2., 3., 4., 5., 6., 0, .25, .25, .25, .5,
                              .5, .5, 1., 1., 1., Bytes(20));
    EXPECT_EQ(light.size(), 180u);
    expectFormat(
        LightFile{{}, LightFile::k_spot, 20, 40, 500, {1, 2, 3}, {4, 5, 6}, {.25, .25, .25}, {.5, .5, .5}, {1, 1, 1}},
        light);
    EXPECT_THAT([&] { LightFile::read(withInt(light, 76, 3)); }, failsWith("light type"));
}

TEST(EngineFormats, MaterialsAndPictures)
{
    const AGTrackUV keys{{0}, {{1, 2, 3, 4, 5}}};
    const MaterialFile material{
        {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 10, {{0}, {1}}, {{"t.png", 3, keys}}, {{"s", {{}, keys}, 4}}};
    const Bytes keyBytes = spell(1, 0., 1., 2., 3., 4., 5.);
    const Bytes head = spell(1., 2., 3., 4., 5., 6., 7., 8., 9., Bytes(28), 10., Bytes(12));
    const Bytes tail = spell(1, 0., 1., 1, 3, "t.png", keyBytes, 1, 4, "s", 0, keyBytes);
    const MaterialFile::TextureCount two = [](const std::string&) { return 2; };
    expectFormat(material, spell(head, 0, tail), two);
    EXPECT_TRUE(MaterialFile::read(spell(head, 1, Bytes(24), tail), two) == material);
    expectFormat(TextureAnimFile{2, {"a", "b"}, {{0, 4}, {"b", "a"}}, 8, 0.5f, 15},
                 spell(2, 2, "a", "b", 2, 0., 4., "b", "a", 8, 0.5, 15.));

    const Bytes palette = spell(0x04030201, Bytes(1020)), picture = spell(3, 1, Bytes(8), 0, Bytes{7, 8, 9}, palette);
    expectFormat(PictureFile{{3, 1}, false, {7, 8, 9}, {{{1, 2, 3, 4}}}}, picture);
    // The engine asks nothing of a palette's header, but takes a full table whatever its chunk's size says.
    const PaletteFile unmarked = PaletteFile::read(spell(Bytes(24), palette));
    EXPECT_EQ(unmarked.palette[0], (PaletteEntry{1, 2, 3, 4}));
    EXPECT_EQ(unmarked.write().size(), 24 + palette.size());
    EXPECT_EQ(readRiffPalette(unmarked.write()),
              std::vector<PaletteEntry>(unmarked.palette.begin(), unmarked.palette.end()));
    EXPECT_THAT([&] { PaletteFile::read(spell(Bytes(24), Bytes(palette.begin(), palette.end() - 4))); },
                failsWith("No more bytes"));
    EXPECT_THAT([&] { PictureFile::read(withInt(picture, 0, -3)); }, failsWith("picture size"));
    EXPECT_THAT([&] { PictureFile::read(withInt(picture, 16, 1)); }, failsWith("multiples of 4"));
    EXPECT_THAT([&] { PictureFile::read(spell(4, 1, Bytes(8), 1, Bytes(4), palette)); }, failsWith("multiples of 4"));
}

// The effect-shaded library's own lights, materials and vertex-colour animations.
TEST(EngineFormats, ShadedLightsMaterialsAndVertexColours)
{
    const Bytes light = spell(k_identity, Bytes(12), 1, Bytes(12), 20., 1., 2., 3., 4., 5., 6., 1.5, .25, .25, .25, .5,
                              .5, .5, 1., 1., 1., 3., .125, 0., 1., 0., 0);
    EXPECT_EQ(light.size(), 184u);
    expectFormat(SceneLightFile{.kind = SceneLightFile::k_spot,
                                .range = 20,
                                .position = {1, 2, 3},
                                .direction = {4, 5, 6},
                                .multiplier = 1.5f,
                                .ambient = {.25f, .25f, .25f},
                                .diffuse = {.5f, .5f, .5f},
                                .specular = {1, 1, 1},
                                .rimPower = 3,
                                .rimGloss = .125f,
                                .rimColor = {0, 1, 0}},
                 light);

    // Without the mixed word the mixing colours take no bytes.
    const AGTrackUV keys{{0}, {{1, 2, 3, 4, 5}}};
    const Bytes keyBytes = spell(1, 0., 1., 2., 3., 4., 5.);
    const Bytes colours = spell(1., 2., 3., 4., 5., 6., 7., 8., 9., 10., 11., 12., 13., 14., 15., 16, 17);
    const Bytes rest = spell(1, 0., .5, 1, 3, "t.png", keyBytes, 1, 4, "s", keyBytes);
    ModelMaterialFile material{.diffuse = {1, 2, 3},
                               .ambient = {4, 5, 6},
                               .specular = {7, 8, 9},
                               .extraColor = {10, 11, 12},
                               .extraA = 13,
                               .power = 14,
                               .extraB = 15,
                               .extraC = 16,
                               .frameOffset = 17,
                               .opacity = {{0}, {.5f}},
                               .textures = {{3, "t.png", keys}},
                               .animations = {{4, "s", {keys}}}};
    const ModelMaterialFile::TextureCount one = [](const std::string&) { return 1; };
    expectFormat(material, spell(colours, 0, rest), one);
    material.mixed = true;
    material.mixColor1 = {.25f, .5f, .75f};
    material.mixColor2 = {1, 2, 3};
    expectFormat(material, spell(colours, 1, .25, .5, .75, 1., 2., 3., rest), one);

    // Slot 1 of the channel; mesh 0 skips a slot and paints its vertices 4 and 5 with slot 1, and vertex 6 with the
    // keyed vertex; mesh 1 has no slots and no vertex of the keyed one.
    FByteTrack channel{.colorKeys = {{.slot = 1, .color = {7, 8, 9}}}};
    channel.weights.add(0, 255);
    using File = VertexColorAnimationFile;
    const File colourFile{
        .slotSources = {0, 2},
        .channels = {channel},
        .meshes = {{.hasSlots = true, .runs = {{.skipped = 1, .slots = {{4, 5}}}}, .keyedVertices = {{6}}},
                   {.keyedVertices = {{}}}},
        .keyedVertexCount = 1,
        .keyFrames = {0, 8},
        .keyedColors = {{File::Rgb{1, 2, 3}, File::Rgb{4, 5, 6}}}};
    const Bytes channelBytes = spell(1, 0, 1, Bytes{7, 8, 9}, 1, 0., Bytes{255});
    expectFormat(colourFile, spell(2, 0, 2, 1, channelBytes, 2, 1, 0, Bytes{1, 1}, 2, 4, 5, Bytes{0, 0}, 1, 2, 0., 8.,
                                   Bytes{1, 2, 3, 4, 5, 6}, 1, 6, 0));
}

TEST(EngineFormats, Directories)
{
    DirectoryFile directory;
    directory.add("a", Bytes{1, 2});
    directory.add("a", Bytes{3});
    const Bytes bytes = spell(2, hashName("a"), 28, 2, hashName("a"), 30, 1, Bytes{1, 2, 3});
    expectFormat(directory, bytes);
    EXPECT_EQ(toBytes(directory.find(hashName("a")).value()), (Bytes{1, 2}));
    EXPECT_FALSE(directory.find(hashName("A")));
    EXPECT_FALSE(DirectoryFile::read(spell(0)).find(0));
    // One runs past the end of the file, the others start within the table of entries, the last by a byte.
    for (const auto& [offset, value] : {std::pair{12, -1}, {8, 4}, {8, 27}})
        EXPECT_THAT([&] { DirectoryFile::read(withInt(bytes, offset, value)); }, failsWith("outside")) << offset;
}

} // namespace
