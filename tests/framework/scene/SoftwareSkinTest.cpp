#include "framework/core/FDebug.h"
#include "framework/files/ByteWriter.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/FSoftwareSkin.h"
#include "framework/scene/SceneFiles.h"

#include <algorithm>

namespace {

using Record = ModelFile::SkinRecord;

/// Three points on bones that stand at (2, 0, 0), (0, 2, 0) and (0, 0, 0); point 3 has no bone.
class SoftwareSkin : public SceneFiles {
protected:
    SoftwareSkin()
    {
        m_file.positions = {{1, 1, 1}, {1, 1, 1}, {4, 0, 0}, {7, 7, 7}};
        m_file.normals = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
        m_file.colors = {0xFF0000};
        m_file.skin = {Record{.position = 0, .boneCount = 1, .bones = {0}},
                       Record{.position = 1, .boneCount = 2, .bones = {0, 1}, .weights = {0.5f, 0.5f}},
                       Record{.position = 2, .boneCount = 3, .bones = {0, 1, 2}, .weights = {0.25f, 0.25f, 0.5f}}};
        SkeletonFile bones{.bones = {{1, {}, 255}, {2, {}, 255}, {3, {}, 255}}};
        m_skeleton = &load<FSkeleton>("rig.skl", bones);
        m_skeleton->bones()[0].position = {2, 0, 0};
        m_skeleton->bones()[1].position = {0, 2, 0};
        m_skeleton->updatePose();
    }

    ModelFile m_file;
    FSkeleton* m_skeleton = nullptr;
    FSoftwareSkin m_skin;
};

TEST_F(SoftwareSkin, BlendsEachPointByItsBones)
{
    // The skin is how every model file opens; the model reads what follows.
    const Bytes skin = m_file.writeSkin();
    const Bytes model = m_file.write();
    ASSERT_GT(model.size(), skin.size());
    EXPECT_TRUE(std::ranges::equal(skin, ByteView(model).first(skin.size())));
    EXPECT_EQ(m_skin.read(model), skin.size());
    EXPECT_FALSE(m_skin.hasDeformed());
    m_skin.deform(*m_skeleton);

    const std::span<const FVector3> moved = m_skin.deformedPositions();
    EXPECT_EQ(moved[0], (FVector3{3, 1, 1}));
    EXPECT_EQ(moved[1], (FVector3{2, 2, 1}));
    EXPECT_EQ(moved[2], (FVector3{4.5f, 0.5f, 0}));
    EXPECT_EQ(moved[3], (FVector3{7, 7, 7})) << "a point of no bone stays where the file put it";
    EXPECT_EQ(m_skin.deformedNormals()[0], (FVector3{0, 1, 0})) << "moving a point does not turn its normal";
    EXPECT_EQ(m_skin.deformedNormals()[3], (FVector3{0, 0, 1}));
    EXPECT_EQ(m_skin.deformations(), 1u);
    EXPECT_EQ(m_skin.colors()[0], 0xFF0000u);
}

// Written byte by byte: the four counts, then the positions, normals, colours and texture coordinates; the three group
// sizes; every vertex's index, group by group; their bones likewise; then the weights of the two-bone vertices and of
// the three-bone ones. The one-bone vertex is point 1 and the two-bone vertex point 0, so that the groups, not the
// points, give the order.
TEST_F(SoftwareSkin, ReadsTheSkinGroupByGroup)
{
    LittleEndianWriter writer;
    for (const std::int64_t count : {3, 3, 1, 1})
        writer.writeInt32(count);
    for (const float value : {1, 1, 1, 4, 0, 0, 7, 7, 7, 0, 1, 0, 1, 0, 0, 0, 0, 1})
        writer.writeFloat(value);
    writer.writeInt32(0x00FF8040);
    writer.writeFloat(0.25f);
    writer.writeFloat(0.75f);
    for (const std::int64_t count : {1, 1, 1})
        writer.writeInt32(count);
    for (const std::int64_t index : {1, 0, 2, 1, 0, 1, 0, 1, 2}) // vertices 1, 0 and 2, then their bones
        writer.writeInt16(index);
    for (const float weight : {0.5f, 0.5f, 0.25f, 0.25f, 0.5f})
        writer.writeFloat(weight);
    const Bytes skin = writer.take();
    EXPECT_EQ(m_skin.read(skin), skin.size());
    EXPECT_EQ(m_skin.colors()[0], 0x00FF8040u);
    EXPECT_EQ(m_skin.coordinates()[0], (FPointF{0.25f, 0.75f}));
    EXPECT_EQ(m_skin.normals()[1], (FVector3{1, 0, 0}));

    m_skin.deform(*m_skeleton);
    EXPECT_EQ(m_skin.deformedPositions()[0], (FVector3{2, 2, 1}));
    EXPECT_EQ(m_skin.deformedPositions()[1], (FVector3{4, 2, 0}));
    EXPECT_EQ(m_skin.deformedPositions()[2], (FVector3{7.5f, 7.5f, 7}));
    EXPECT_EQ(m_skin.deformedNormals()[1], (FVector3{1, 0, 0}));
}

// Weights that come to less than 1 are taken as they are: the point is drawn towards the origin, and the normal
// shortened, not brought back to a length of 1.
// A bone turned a quarter about z whose bind matrix doubles x: the point goes with the whole skinning matrix, the
// normal with its inverse transpose, so that it stays at right angles to the surface, shortened by the stretch.
TEST_F(SoftwareSkin, TurnsNormalsWithTheInverseTransposeOfTheSkinning)
{
    SkeletonFile stretched{.bones = {{1, {}, 255}}};
    stretched.bones[0].bindMatrix[0] = 2;
    FSkeleton& skeleton = load<FSkeleton>("stretched.skl", stretched);
    skeleton.bones()[0].rotation = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
    skeleton.updatePose();
    m_file.skin = {Record{.position = 0, .boneCount = 1, .bones = {0}}};
    m_file.normals[0] = {1, 0, 0};
    m_skin.read(m_file.writeSkin());
    m_skin.deform(skeleton);

    const auto near = [](FVector3 seen, FVector3 wanted) { return length(seen - wanted) < 1e-6f; };
    EXPECT_PRED2(near, m_skin.deformedPositions()[0], (FVector3{-1, 2, 1}));
    EXPECT_PRED2(near, m_skin.deformedNormals()[0], (FVector3{0, 0.5f, 0}));
}

TEST_F(SoftwareSkin, TakesWeightsThatDoNotComeToOneAsTheyAre)
{
    m_file.skin[1].weights = {0.5f, 0.25f};
    m_skin.read(m_file.writeSkin());
    m_skin.deform(*m_skeleton);
    EXPECT_EQ(m_skin.deformedPositions()[1], (FVector3{1.75f, 1.25f, 0.75f}));
    EXPECT_EQ(m_skin.deformedNormals()[1], (FVector3{0, 0.75f, 0}));
}

TEST_F(SoftwareSkin, SkipsAPointWhoseBoneTheSkeletonLacks)
{
    m_file.skin[1].bones[1] = 3;
    m_skin.read(m_file.writeSkin());
    m_skin.deform(*m_skeleton);
    EXPECT_EQ(m_skin.deformedPositions()[1], (FVector3{1, 1, 1}));
    EXPECT_EQ(m_skin.deformedPositions()[0], (FVector3{3, 1, 1}));
}

TEST_F(SoftwareSkin, HasNoOutputsWithoutBones)
{
    m_file.skin.clear();
    m_skin.read(m_file.writeSkin());
    m_skin.deform(*m_skeleton);
    EXPECT_TRUE(m_skin.deformedPositions().empty());
    EXPECT_TRUE(m_skin.deformedNormals().empty());
    EXPECT_FALSE(m_skin.hasDeformed());
}

TEST_F(SoftwareSkin, RefusesADamagedSkinAndKeepsWhatItHad)
{
    m_skin.read(m_file.writeSkin());
    for (const Bytes& bytes : damagedCopies(m_file.writeSkin()))
        EXPECT_THROW(m_skin.read(bytes), FDebug::LoomcraftException) << bytes.size() << " bytes";
    EXPECT_EQ(m_skin.positions().size(), 4u);
    EXPECT_EQ(m_skin.deformedPositions().size(), 4u);
}

// Point 2 has no normal, and two more records name points that are not there: the first past the last point, and the
// last that a record can name.
TEST_F(SoftwareSkin, TakesFewerNormalsThanPointsAndSkipsARecordOnNoPoint)
{
    m_file.normals.resize(2);
    for (const std::uint16_t missing : {4, 0xFFFF})
        m_file.skin.push_back({.position = missing, .boneCount = 1, .bones = {0}});
    m_skin.read(m_file.writeSkin());
    m_skin.deform(*m_skeleton);
    EXPECT_EQ(m_skin.deformedPositions().size(), 4u);
    EXPECT_EQ(m_skin.deformedNormals().size(), 4u);
    EXPECT_EQ(m_skin.deformedPositions()[0], (FVector3{3, 1, 1}));
    EXPECT_EQ(m_skin.deformedNormals()[0], (FVector3{0, 1, 0}));
    EXPECT_EQ(m_skin.deformedNormals()[2], FVector3{});
}

} // namespace
