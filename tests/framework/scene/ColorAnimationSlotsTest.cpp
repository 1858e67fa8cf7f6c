#include "framework/scene/FColorAnimationSlots.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FVertexColorAnimation.h"
#include "framework/scene/SceneFiles.h"

#include <gmock/gmock.h>

namespace {

using File = VertexColorAnimationFile;
using testing::ElementsAre;
using Fade = FColorAnimationSlots::Fade;

/// A model of one mesh of two vertices, whose base colour is 0x101010.
class Model final : public FColorAnimationSlots::Owner {
public:
    void copyVertexColours(FRenderContext3D&, FColorAnimationSlots::Buffers& buffers) override
    {
        buffers = {{0x101010, 0x101010}};
    }
    void addVertexColours(const FVertexColorAnimation& animation, FColorAnimationSlots::Buffers& buffers) override
    {
        animation.paintSlots(0, buffers[0], FVertexColorAnimation::Paint::k_add);
    }
    void writeVertexColours(const FColorAnimationSlots::Buffers& buffers) override { written = buffers; }
    void adoptColorAnimation(FVertexColorAnimation& animation) override { adopted = &animation; }

    FColorAnimationSlots::Buffers written;
    FVertexColorAnimation* adopted = nullptr;
};

class ColorSlots : public SceneFiles {
protected:
    /// Its one slot paints both vertices with the skin's first colour.
    FVertexColorAnimation& glow(const std::string& name)
    {
        File::Mesh mesh{.hasSlots = true, .runs = {{.slots = {{0, 1}}}}};
        return load<FVertexColorAnimation>(name, File{.slotSources = {0}, .meshes = {mesh}});
    }

    Model m_model;
    FColorAnimationSlots m_slots{m_model};
    FRenderContext3D m_context;
    std::vector<std::uint32_t> m_skinColors{0x808080};
};

TEST_F(ColorSlots, AddsEachSlotScaledByHowFarItsFadeHasCome)
{
    EXPECT_FALSE(m_slots.update(m_context, m_skinColors, 16)) << "no slot is active";
    ASSERT_NE(m_slots.start(glow("out.vca"), Fade::k_out, 1000), nullptr);

    EXPECT_TRUE(m_slots.update(m_context, m_skinColors, 250));
    EXPECT_EQ(m_slots.slots()[0].brightness, 0.75f);
    m_slots.collect();
    EXPECT_THAT(m_model.written, ElementsAre(ElementsAre(0x707070u, 0x707070u)));
    EXPECT_EQ(m_slots.activeCount(), 1u);

    m_slots.update(m_context, m_skinColors, 5000);
    EXPECT_EQ(m_slots.slots()[0].elapsedMs, 1000) << "held at the end of its fade";
    m_slots.collect();
    EXPECT_THAT(m_model.written, ElementsAre(ElementsAre(0x101010u, 0x101010u))) << "faded out";
    EXPECT_FALSE(m_slots.isActive());
    EXPECT_EQ(m_model.adopted, nullptr);
}

// A channel that weighs in over ten frames, played by the slot's own controller, which moves by whole milliseconds:
// three steps of 33.9 are 99, short of frame 3, so the channel weighs 0.2 and its white adds 51 to each channel.
TEST_F(ColorSlots, PlaysEachSlotOnItsOwnControllerByWholeMilliseconds)
{
    FByteTrack rising{.colorKeys = {{.slot = 0, .color = {255, 255, 255}}}};
    rising.weights.add(0, 0);
    rising.weights.add(10, 255);
    File::Mesh mesh{.hasSlots = true, .runs = {{.slots = {{0, 1}}}}};
    FVertexColorAnimation& dawn =
        load<FVertexColorAnimation>("dawn.vca", File{.slotSources = {1}, .channels = {rising}, .meshes = {mesh}});
    m_skinColors = {0x808080, 0};
    FColorAnimationSlots::Slot* slot = m_slots.start(dawn, Fade::k_in, 0);
    ASSERT_NE(slot, nullptr);
    slot->controller.setFrameCount(11);
    for (int step = 0; step < 3; ++step)
        m_slots.update(m_context, m_skinColors, 33.9f);
    EXPECT_EQ(slot->controller.time, 99);
    m_slots.collect();
    EXPECT_THAT(m_model.written, ElementsAre(ElementsAre(0x434343u, 0x434343u)));
}

TEST_F(ColorSlots, HandsOverTheBaseAnimationOnceNothingFades)
{
    FVertexColorAnimation& base = glow("base.vca");
    m_slots.start(base, Fade::k_in, 100, true);
    m_slots.start(glow("out.vca"), Fade::k_out, 200);
    EXPECT_NE(m_slots.start(glow("third.vca"), Fade::k_out, 0), nullptr);
    EXPECT_EQ(m_slots.start(glow("fourth.vca"), Fade::k_out, 0), nullptr) << "three slots";

    m_slots.update(m_context, m_skinColors, 100);
    m_slots.collect();
    EXPECT_EQ(m_model.adopted, nullptr) << "another slot is still fading";
    EXPECT_EQ(m_slots.activeCount(), 1u);

    m_slots.update(m_context, m_skinColors, 100);
    m_model.written.clear();
    m_slots.collect();
    EXPECT_EQ(m_model.adopted, &base);
    EXPECT_TRUE(m_model.written.empty());
    EXPECT_TRUE(m_slots.buffers().empty());
}

} // namespace
