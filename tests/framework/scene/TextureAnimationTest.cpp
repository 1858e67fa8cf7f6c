#include "MaterialRig.h"
#include "framework/files/ByteWriter.h"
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
    FSceneTexture* zero = load<FSceneTexture>("zero.png");
    zero->setRole(TextureRole::k_base);
    FTextureAnimation& animation = *m_cache.createUnshared<FTextureAnimation>("digit.tan");

    ASSERT_THAT(animation.textures(), testing::ElementsAre(zero, find<FSceneTexture>("one.png")));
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
    EXPECT_EQ(find<FSceneTexture>("one.png"), nullptr);
}

// Written byte by byte: the role, the texture names, the name track's key table and then its names, each ended by a
// zero byte, then the frame count, the speed and a rate that the loader passes over. A frame count of 0 leaves it no
// time to play in.
TEST_F(TextureAnimation, ReadsItsTexturesNamesAndTimingAsLaidOut)
{
    struct Case {
        std::uint32_t frames;
        float lastFrame;
        float endTime;
    };
    for (const Case& c : {Case{12, 11, 399.99988f}, Case{0, 0, -0.0001f}}) {
        SCOPED_TRACE(c.frames);
        LittleEndianWriter writer;
        writer.writeInt32(static_cast<std::int64_t>(TextureRole::k_mask));
        writer.writeInt32(2);
        writer.writeCString("zero.png");
        writer.writeCString("one.png");
        writer.writeInt32(3);
        for (const float frame : {0, 4, 8})
            writer.writeFloat(frame);
        for (const char* name : {"one.png", "zero.png", "zero.png"})
            writer.writeCString(name);
        writer.writeInt32(c.frames);
        writer.writeFloat(1.5f);
        writer.writeFloat(30);
        const std::string name = "byhand" + std::to_string(c.frames) + ".tan";
        const Bytes file = writer.take();
        m_context.addFile(name, file);
        // A container's entry ends at the speed.
        const TextureAnimFile entry = TextureAnimFile::readEntry(ByteView(file).first(file.size() - 4));
        EXPECT_EQ(entry.frameCount, c.frames);
        EXPECT_EQ(entry.speed, 1.5f);
        FTextureAnimation& animation = *m_cache.createUnshared<FTextureAnimation>(name);

        EXPECT_EQ(animation.role(), TextureRole::k_mask);
        ASSERT_THAT(animation.textures(),
                    testing::ElementsAre(find<FSceneTexture>("zero.png"), find<FSceneTexture>("one.png")));
        EXPECT_EQ(animation.textures()[1]->role(), TextureRole::k_mask);
        EXPECT_EQ(animation.nameAt(2), "one.png");
        EXPECT_EQ(animation.nameAt(8), "zero.png");
        EXPECT_EQ(animation.nameAt(10), "one.png") << "past the last key is the first";
        EXPECT_EQ(animation.controller().speed, 1.5f);
        EXPECT_EQ(animation.controller().lastFrame, c.lastFrame);
        EXPECT_FLOAT_EQ(animation.controller().endTime, c.endTime);
        m_cache.release(animation);
    }
}

TEST_F(TextureAnimation, GivesBackItsTexturesAndForgetsThem)
{
    FTextureAnimation& animation = *m_cache.createUnshared<FTextureAnimation>("digit.tan");
    animation.releaseReferences();
    EXPECT_TRUE(animation.textures().empty());
    EXPECT_EQ(find<FSceneTexture>("zero.png"), nullptr);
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
    EXPECT_EQ(find<FSceneTexture>("zero.png"), nullptr);
}

} // namespace
