#include "framework/scene/FRenderContext3D.h"
#include "support/Drawing.h"
#include "support/Failures.h"
#include "support/ForwardingDevice.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

constexpr std::uint32_t k_red = 0xFF0000;

/// The offscreen device, with an effect that lacks one name, or that cannot be made at all.
class AlteredDevice final : public ForwardingDevice {
public:
    /// With no name, the effect cannot be made.
    explicit AlteredDevice(std::string_view lacking) : m_lacking(lacking) {}

    const platform::ShadingEffect& shadingEffect() override
    {
        ++effectsMade;
        if (m_lacking.empty())
            throw std::runtime_error("no programs here");
        m_effect = ForwardingDevice::shadingEffect();
        std::ranges::replace(m_effect.parameters, m_lacking, std::string_view());
        return m_effect;
    }

    int effectsMade = 0;

private:
    std::string_view m_lacking;
    platform::ShadingEffect m_effect;
};

/// A square across the middle of the view, facing either way, a little in front of a camera at the origin.
std::unique_ptr<platform::Mesh> makeSquare(platform::DrawingDevice& device)
{
    const auto corner = [](float x, float y) {
        return platform::MeshVertex{.position = {x, y, 0.5f}, .normal = {0, 0, -1}, .uv = {(x + 1) / 2, (1 - y) / 2}};
    };
    const std::array vertices{corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
    const std::array<std::uint16_t, 12> indices{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    return device.createMesh(vertices, indices);
}

class EffectPool : public testing::Test {
protected:
    void useDevice(std::string_view lacking)
    {
        m_context.emplace(TestContext::Options{.preparePlatform = [this, lacking](platform::Platform& machine) {
            auto device = std::make_unique<AlteredDevice>(lacking);
            m_device = device.get();
            machine.drawingDevice = std::move(device);
        }});
        m_context->addModule<FGraphModule>();
        m_painter = &m_context->addModule<Painter>();
        m_context->startModules();
    }

    using MeshMaker = std::function<std::unique_ptr<platform::Mesh>(platform::DrawingDevice&)>;

    /// Draws a mesh through a technique, with a texture of one red texel as its base, and reads the picture.
    platform::Picture drawSquare(EffectTechnique technique, const MeshMaker& makeMesh = makeSquare)
    {
        return m_painter->paint([&](FRenderer& renderer) {
            platform::DrawingDevice& device = *renderer.device();
            m_scene.m_effect.load(device);
            const std::array<std::uint8_t, 4> red{0, 0, 255, 255};
            const auto texture = device.createTexture(
                {.size = {1, 1}, .use = platform::TextureImage::k_surface, .levels = {std::span(red)}});
            const auto square = makeMesh(device);
            renderer.begin3D(FRect::at({}, k_screenSize));
            FEffectPool& effect = m_scene.m_effect;
            effect.setTechnique(technique);
            effect.setTexture(EffectParameter::k_texBase, texture.get());
            effect.setBool(EffectParameter::k_hasBaseTex, true);
            effect.setBool(EffectParameter::k_rim, true);
            effect.setVector(EffectParameter::k_rimColor, {0, 1, 0, 0});
            effect.setVector(EffectParameter::k_rimPowerGlossMaMPower, {1, 1, 1, 1});
            effect.setInt(EffectParameter::k_lightNum, 1);
            effect.setVector(EffectParameter::k_lightDir, {0, 0, 1, 0});
            effect.setVector(EffectParameter::k_lightDiffuse, {1, 1, 1, 0});
            effect.setVector(EffectParameter::k_specPowerMultiplier, {1, 1, 0, 0});
            effect.setMatrix(EffectParameter::k_proj, makePerspective(90, 90, 0.1f, 10));
            device.drawShaded(*square, *effect.draw());
            renderer.end3D();
        });
    }

    std::optional<TestContext> m_context;
    AlteredDevice* m_device = nullptr;
    Painter* m_painter = nullptr;
    FRenderContext3D m_scene;
};

} // namespace

TEST_F(EffectPool, FindsWhatTheDeviceOffersAndDrawsThroughIt)
{
    useDevice("g_nothing");
    const platform::Picture picture = drawSquare(EffectTechnique::k_stageDiffTexture);
    EXPECT_THAT(picture.at(400, 300), hasColor(k_red));
    EXPECT_EQ(m_scene.m_effect.handle(EffectParameter::k_world).index, 0);
    EXPECT_EQ(m_scene.m_effect.handle(EffectTechnique::k_avatarTexturedRWSMix).index, 13);
    // A switch reads back as it was set.
    EXPECT_TRUE(m_scene.m_effect.getBool(EffectParameter::k_hasBaseTex));
    EXPECT_EQ(m_scene.m_effect.getFloat(EffectParameter::k_opacity), 1);

    const platform::Picture rimmed = drawSquare(EffectTechnique::k_avatarTexturedRWS);
    EXPECT_GT(FColor::fromArgb(rimmed.at(20, 20)).g, 100);
    EXPECT_EQ(m_device->effectsMade, 1) << "asked at each draw, made once";
}

// The rim technique adds green at the edges when the rim is on; without the name, the rim stays off.
TEST_F(EffectPool, ANameTheDeviceLacksHasAnEmptyHandleAndTheDrawGoesOn)
{
    useDevice("g_rim");
    const platform::Picture picture = drawSquare(EffectTechnique::k_avatarTexturedRWS);
    EXPECT_TRUE(m_scene.m_effect.handle(EffectParameter::k_rim).isEmpty());
    EXPECT_FALSE(m_scene.m_effect.getBool(EffectParameter::k_rim));
    EXPECT_FALSE(m_scene.m_effect.handle(EffectParameter::k_rimColor).isEmpty());
    EXPECT_THAT(picture.at(400, 300), hasColor(k_red));
    EXPECT_THAT(picture.at(20, 20), hasColor(k_red));
}

TEST_F(EffectPool, ADeviceThatCannotMakeTheEffectFailsTheFirstDraw)
{
    useDevice("");
    EXPECT_THAT([&] { drawSquare(EffectTechnique::k_stageDiffTexture); }, failsWith("Couldn't create effect."));
}

// A wedge on the left, one on the right and one over the top, each facing the camera, of which the device draws as
// many as it was last given and has room for.
TEST_F(EffectPool, AStreamingMeshDrawsTheTrianglesThatItWasLastGiven)
{
    useDevice("g_nothing");
    const auto corner = [](float x, float y) { return platform::MeshVertex{.position = {x, y, 0.5f}}; };
    const std::vector<platform::MeshVertex> wedges{corner(-2, 2), corner(-2, -2), corner(-0.1f, 0),
                                                   corner(2, -2), corner(2, 2),   corner(0.1f, 0),
                                                   corner(2, 2),  corner(-2, 2),  corner(0, 0.1f)};
    struct Case {
        std::size_t given;
        bool left, right;
    };
    for (const Case& each : {Case{0, false, false}, Case{3, true, false}, Case{9, true, true}, Case{7, true, true}}) {
        const platform::Picture picture = drawSquare(EffectTechnique::k_particlesDiffTex, [&](auto& device) {
            auto mesh = device.createStreamingMesh(6);
            mesh->rewrite(std::span(wedges).first(each.given));
            return mesh;
        });
        EXPECT_EQ(picture.at(100, 300) == 0xFFFF0000, each.left) << each.given;
        EXPECT_EQ(picture.at(700, 300) == 0xFFFF0000, each.right) << each.given;
        EXPECT_EQ(picture.at(400, 50), 0xFF000000) << "past the room that it has";
    }
}

TEST(EffectPoolHandles, SetTheTechniqueOnlyThroughAHandleThatIsThere)
{
    FEffectPool effect;
    effect.setTechnique(EffectTechnique::k_stageUnTextured);
    EXPECT_TRUE(effect.technique().isEmpty());
    EXPECT_FALSE(effect.draw());
    auto blind = platform::makeBlindDevice();
    effect.load(*blind);
    effect.setTechnique(EffectTechnique::k_stageMixTextures);
    EXPECT_EQ(effect.technique().index, 5);
    EXPECT_EQ(effect.draw()->technique, 5u);
}
