#include "framework/core/Hash.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/SceneFiles.h"

#include <gmock/gmock.h>

namespace {

constexpr std::uint32_t k_root = hashName("Root");
constexpr std::uint32_t k_arm = hashName("Arm");
constexpr std::uint32_t k_hand = hashName("Hand");

FMatrix4 translation(FVector3 offset)
{
    FMatrix4 matrix;
    matrix.setTranslation(offset);
    return matrix;
}

/// Root, Arm on the root, and Hand, which names no parent.
SkeletonFile makeChain(const FMatrix4& armBind = {})
{
    return {.bones = {{k_root, {}, SkeletonFile::k_noParent}, {k_arm, armBind, 0}, {k_hand, {}, 255}}};
}

class Skeleton : public SceneFiles {};

TEST_F(Skeleton, PosesEachBoneOnItsParent)
{
    FSkeleton& skeleton = load<FSkeleton>("arm.skl", makeChain(translation({0, -2, 0})));
    for (FBone& bone : skeleton.bones())
        bone.position = {0, 1, 0};
    skeleton.updatePose();

    const std::span<const FBone> bones = skeleton.bones();
    EXPECT_EQ(bones[1].world.translation(), (FVector3{0, 2, 0}));
    EXPECT_EQ(bones[2].world.translation(), (FVector3{0, 1, 0})) << "a bone without a parent stands alone";
    // A bind matrix that undoes the rest pose leaves the points where they are.
    EXPECT_EQ(bones[1].skinning, FMatrix4());
    EXPECT_EQ(bones[1].normal, FMatrix4());
    EXPECT_EQ(&skeleton.skinMatrixOf(k_arm), &bones[1].skinning);

    // The first bone is the root, whatever parent its file gives it.
    SkeletonFile selfish = makeChain();
    selfish.bones[0].parent = 0;
    FSkeleton& rooted = load<FSkeleton>("selfish.skl", selfish);
    rooted.bones()[0].position = {0, 1, 0};
    rooted.updatePose();
    EXPECT_EQ(rooted.bones()[0].world.translation(), (FVector3{0, 1, 0}));
}

TEST_F(Skeleton, WorksOutTheWorldMatrixOfOneBoneOnDemand)
{
    FSkeleton& skeleton = load<FSkeleton>("arm.skl", makeChain());
    skeleton.bones()[0].rotation = {0, 0, 0.70710677f, 0.70710677f}; // A quarter turn about z.
    skeleton.bones()[1].position = {1, 0, 0};

    EXPECT_EQ(skeleton.findBone(k_root), &skeleton.bones()[0]);
    const FVector3 arm = skeleton.worldMatrixOf(k_arm).translation();
    EXPECT_NEAR(arm.x, 0, 1e-6);
    EXPECT_NEAR(std::abs(arm.y), 1, 1e-6) << "the arm turns with the root";
    EXPECT_EQ(skeleton.bones()[2].world, FMatrix4()) << "bones after the one asked for wait";
}

TEST_F(Skeleton, FallsBackOnTheRootAndThenOnTheIdentity)
{
    FSkeleton& skeleton = load<FSkeleton>("arm.skl", makeChain());
    skeleton.bones()[0].position = {3, 0, 0};
    skeleton.updatePose();
    EXPECT_EQ(&skeleton.skinMatrixOf(hashName("Tail")), &skeleton.bones()[0].world);
    EXPECT_EQ(skeleton.worldMatrixOf(hashName("Tail")), FMatrix4());

    FSkeleton& missing = load<FSkeleton>("none.skl");
    EXPECT_TRUE(missing.bones().empty());
    EXPECT_EQ(missing.findBone(k_root), nullptr);
    EXPECT_EQ(missing.skinMatrixOf(k_root), FMatrix4());
    EXPECT_EQ(missing.worldMatrixOf(k_root), FMatrix4());
    missing.updatePose();
}

TEST_F(Skeleton, KeepsOnlyTheBindMatrixAxesAndTranslation)
{
    FMatrix4 bind = translation({1, 0, 0});
    bind[3] = bind[7] = bind[11] = 5;
    bind[15] = 2;
    FSkeleton& skeleton = load<FSkeleton>("arm.skl", makeChain(bind));
    skeleton.updatePose();
    EXPECT_EQ(skeleton.bones()[1].skinning, translation({1, 0, 0}));
}

TEST_F(Skeleton, HasNoBonesAfterADamagedFile)
{
    // The writer refuses a parent that comes after its child, so the bytes are damaged by hand: the count, one
    // bone, and then the second bone's key and bind matrix come before its parent.
    Bytes backwards = makeChain().write();
    backwards[4 + 70 + 4 + 64] = 2;
    addFile("backwards.skl", backwards);
    EXPECT_TRUE(load<FSkeleton>("backwards.skl").bones().empty());
    backwards[4 + 70 + 4 + 64] = 1;
    addFile("itself.skl", backwards);
    EXPECT_TRUE(load<FSkeleton>("itself.skl").bones().empty()) << "a bone that is its own parent";

    const std::vector<Bytes> copies = damagedCopies(makeChain().write());
    for (std::size_t size = 0; size < copies.size(); ++size) {
        addFile("short.skl", copies[size]);
        EXPECT_TRUE(m_cache.createUnshared<FSkeleton>("short.skl")->bones().empty()) << size << " bytes";
    }
}

} // namespace
