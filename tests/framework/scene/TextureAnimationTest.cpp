#include "MaterialRig.h"
#include "framework/scene/formats/TextureAnimFile.h"

namespace {

class TextureAnimation : public MaterialRig {
protected:
    TextureAnimation()
    {
        addPng("zero.png", Bitmap({1, 1}, k_black));
        addPng("one.png", Bitmap({1, 1}, k_white));
        m_file.slot = 6;
        m_file.textures = {"zero.png", "one.png"};
        m_file.names.add(0, "zero.png");
        m_file.names.add(5, "one.png");
        m_file.names.add(9, "one.png");
        m_file.frameCount = 10;
        m_file.speed = 2;
        add("digit.tan", m_file);
    }

    TextureAnimFile m_file;
};

TEST_F(TextureAnimation, HoldsItsTexturesAndPlaysItsFramesInALoop)
{
    FTexture* zero = load<FTexture>("zero.png");
    zero->setRole(TextureRole::k_base);
    FTextureAnimation& animation = *m_cache.createUnshared<FTextureAnimation>("digit.tan");

    ASSERT_THAT(animation.textures(), testing::ElementsAre(zero, find<FTexture>("one.png")));
    EXPECT_EQ(zero->referenceCount(), 2);
    EXPECT_EQ(animation.textures()[1]->referenceCount(), 1);
    EXPECT_EQ(zero->role(), TextureRole::k_opacity);
    EXPECT_EQ(animation.role(), TextureRole::k_opacity);

    const FPlayController& controller = animation.controller();
    EXPECT_EQ(controller.mode, FPlayController::Mode::k_loop);
    EXPECT_EQ(controller.lastFrame, 9);
    EXPECT_EQ(controller.speed, 2);
    EXPECT_EQ(controller.currentFrame(), 0) << "it starts on its first frame";
    EXPECT_EQ(animation.nameAt(4.5f), "zero.png");
    EXPECT_EQ(animation.nameAt(7), "one.png");

    m_cache.release(animation);
    EXPECT_EQ(zero->referenceCount(), 1);
    EXPECT_EQ(find<FTexture>("one.png"), nullptr);
}

TEST_F(TextureAnimation, GivesBackItsTexturesAndForgetsThem)
{
    FTextureAnimation& animation = *m_cache.createUnshared<FTextureAnimation>("digit.tan");
    animation.releaseReferences();
    EXPECT_TRUE(animation.textures().empty());
    EXPECT_EQ(find<FTexture>("zero.png"), nullptr);
}

TEST_F(TextureAnimation, AMissingOrShortFileLeavesItEmpty)
{
    for (const std::string& name : addPiecesOf(m_file.write(), 3, ".tan")) {
        SCOPED_TRACE(name);
        const FTextureAnimation& animation = *m_cache.createUnshared<FTextureAnimation>(name);
        EXPECT_TRUE(animation.textures().empty());
        EXPECT_TRUE(animation.names().isEmpty());
        EXPECT_EQ(animation.controller().lastFrame, 0);
        EXPECT_EQ(animation.nameAt(3), "");
    }
    EXPECT_EQ(find<FTexture>("zero.png"), nullptr);
}

} // namespace
