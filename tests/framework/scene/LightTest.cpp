#include "framework/files/ByteWriter.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FResourceContainer.h"
#include "framework/scene/SceneFiles.h"

namespace {

SceneLightFile lightOf(std::uint32_t kind)
{
    SceneLightFile file;
    file.kind = kind;
    file.world.m[8] = 0;
    file.world.m[9] = -1;
    file.world.m[10] = 0;
    file.range = 25;
    file.position = {1, 2, 3};
    file.direction = {0, 0, -1};
    file.multiplier = 2;
    file.ambient = {0.1f, 0.1f, 0.1f};
    file.diffuse = {0.5f, 0.6f, 0.7f};
    file.specular = {1, 1, 0};
    file.rimPower = 3;
    file.rimGloss = 0.5f;
    file.rimColor = {0, 0, 1};
    return file;
}

class Light : public SceneFiles {};

TEST_F(Light, ReadsItsFileIntoTheDevicesRecord)
{
    EXPECT_EQ(lightOf(SceneLightFile::k_spot).write().size(), 184u);

    const FLight::Record& spot = load<FLight>("spot.lgt", lightOf(SceneLightFile::k_spot)).record();
    EXPECT_EQ(spot.kind, FLight::Record::Kind::k_spot);
    EXPECT_EQ(spot.position, (FVector3{1, 2, 3}));
    EXPECT_EQ(spot.direction, (FVector3{0, 0, -1}));
    EXPECT_EQ(spot.range, 25);
    EXPECT_EQ(spot.falloff, 1);
    EXPECT_EQ(spot.attenuation, (std::array<float, 3>{0.98f, 0, 0}));
    EXPECT_EQ(spot.theta, 0.1f);
    EXPECT_EQ(spot.phi, 0.2f);
    EXPECT_EQ(spot.diffuse, (std::array<float, 4>{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(spot.specular, (std::array<float, 4>{1, 1, 0, 1}));

    // A point light shines from the file's place, as far as its range, or as far as a light can without one.
    const FLight::Record& point = load<FLight>("point.lgt", lightOf(SceneLightFile::k_point)).record();
    EXPECT_EQ(point.kind, FLight::Record::Kind::k_point);
    EXPECT_EQ(point.position, (FVector3{1, 2, 3}));
    EXPECT_EQ(point.range, 25);
    EXPECT_EQ(point.attenuation, spot.attenuation);
    EXPECT_EQ(point.phi, 0) << "no cone";
    SceneLightFile rangeless = lightOf(SceneLightFile::k_point);
    rangeless.range = 0;
    EXPECT_GT(load<FLight>("rangeless.lgt", rangeless).record().range, 1e18f);
    SceneLightFile reachless = lightOf(SceneLightFile::k_spot);
    reachless.range = 0;
    EXPECT_EQ(load<FLight>("reachless.lgt", reachless).record().range, 0) << "a spot reaches as far as its file says";

    const FLight::Record& sun = load<FLight>("sun.lgt", lightOf(SceneLightFile::k_directional)).record();
    EXPECT_EQ(sun.kind, FLight::Record::Kind::k_directional);
    EXPECT_EQ(sun.direction, (FVector3{0, -1, 0})) << "the world matrix's third row";
    EXPECT_EQ(sun.falloff, 0);
    EXPECT_EQ(sun.attenuation, (std::array<float, 3>{})) << "what a directional light is known by";

    const FLight::Record& odd = load<FLight>("odd.lgt", lightOf(7)).record();
    EXPECT_EQ(odd.kind, FLight::Record::Kind::k_point) << "an unknown kind keeps the kind it had";
    EXPECT_EQ(odd.ambient, (std::array<float, 4>{0.1f, 0.1f, 0.1f, 1}));
}

/// A light file as its layout gives it: every float that it holds is its own byte offset, so that a field read from
/// the wrong place shows where it came from; the kind at 76 is a spot.
Bytes lightByHand()
{
    LittleEndianWriter writer;
    for (int offset = 0; offset < 76; offset += 4)
        writer.writeFloat(static_cast<float>(offset));
    writer.writeInt32(SceneLightFile::k_spot);
    for (int offset = 80; offset < 180; offset += 4)
        writer.writeFloat(static_cast<float>(offset));
    writer.writeInt32(0);
    return writer.take();
}

TEST_F(Light, ReadsEachFieldFromItsPlaceInTheFileAndInAContainer)
{
    const Bytes file = lightByHand();
    ASSERT_EQ(file.size(), 184u);
    addFile("byhand.lgt", file);
    const FLight& light = load<FLight>("byhand.lgt");
    const SceneLightFile& data = light.data();
    EXPECT_EQ(data.world.m[5], 20);
    EXPECT_EQ(data.range, 92);
    EXPECT_EQ(data.position, (FVector3{96, 100, 104}));
    EXPECT_EQ(data.direction, (FVector3{108, 112, 116}));
    EXPECT_EQ(data.multiplier, 120);
    EXPECT_EQ(data.ambient, (FVector3{124, 128, 132}));
    EXPECT_EQ(data.diffuse, (FVector3{136, 140, 144}));
    EXPECT_EQ(data.specular, (FVector3{148, 152, 156}));
    EXPECT_EQ(data.rimPower, 160);
    EXPECT_EQ(data.rimGloss, 164);
    EXPECT_EQ(data.rimColor, (FVector3{168, 172, 176}));
    const FLight::Record& record = light.record();
    EXPECT_EQ(record.kind, FLight::Record::Kind::k_spot);
    EXPECT_EQ(record.position, (FVector3{96, 100, 104}));
    EXPECT_EQ(record.direction, (FVector3{108, 112, 116}));
    EXPECT_EQ(record.range, 92);
    EXPECT_EQ(record.ambient, (std::array<float, 4>{124, 128, 132, 1}));
    EXPECT_EQ(record.diffuse, (std::array<float, 4>{136, 140, 144, 1}));
    EXPECT_EQ(record.specular, (std::array<float, 4>{148, 152, 156, 1}));

    // An entry stops before the last word, and its rim is always the same.
    const FResourceContainer container(FResourceContainer::write({{7, Bytes(file.begin(), file.begin() + 180)}}));
    FLight& packed = *static_cast<FLight*>(m_cache.createFromContainer(ResourceKind::k_light, 7, container));
    EXPECT_EQ(packed.data().rimColor, (FVector3{168, 172, 176}));
    EXPECT_EQ(packed.data().rimPower, 3.5f);
    EXPECT_EQ(packed.data().rimGloss, 0.001f);
    EXPECT_EQ(packed.record().diffuse, record.diffuse);
    m_cache.release(packed);
}

TEST_F(Light, ADamagedFileLeavesItAsItWasMade)
{
    const std::vector<Bytes> copies = damagedCopies(lightOf(SceneLightFile::k_spot).write());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        addFile("cut" + std::to_string(i), copies[i]);
        const FLight& cut = load<FLight>("cut" + std::to_string(i));
        EXPECT_EQ(cut.data(), SceneLightFile()) << i;
        EXPECT_EQ(cut.record().kind, FLight::Record::Kind::k_point) << i;
    }
    EXPECT_EQ(load<FLight>("missing.lgt").data().rimColor, (FVector3{1, 0, 0}));
}

TEST_F(Light, CopiesItsColoursIntoADescriptorThatHoldsThoseOfNoneOrOfAnother)
{
    FMaterialDescriptor descriptor;
    FRenderContext3D context{.m_defaultMaterial = &descriptor};
    FLight& first = load<FLight>("first.lgt", lightOf(SceneLightFile::k_point));
    first.apply(context);
    EXPECT_TRUE(context.m_light0Enabled);
    EXPECT_EQ(context.m_light0.diffuse, (std::array<float, 4>{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(descriptor.diffuse, (FMaterialDescriptor::Color{0.5f, 0.6f, 0.7f}));
    EXPECT_EQ(descriptor.ambient, (FMaterialDescriptor::Color{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(descriptor.specularColor, (FMaterialDescriptor::Color{1, 1, 0}));
    EXPECT_EQ(descriptor.lightMulti, 2);
    EXPECT_EQ(descriptor.rimColor, (FMaterialDescriptor::Color{0, 0, 1}));
    EXPECT_EQ(descriptor.rimPower, 3);
    EXPECT_EQ(descriptor.rimGloss, 0.5f);
    EXPECT_EQ(descriptor.specPower, FMaterialDescriptor().specPower) << "what a light lacks stays";

    descriptor.diffuse = {0, 0, 0};
    first.apply(context);
    EXPECT_EQ(descriptor.diffuse, (FMaterialDescriptor::Color{0, 0, 0})) << "only the first time";

    SceneLightFile other = lightOf(SceneLightFile::k_point);
    other.diffuse = {1, 0, 0};
    FLight& second = load<FLight>("second.lgt", other);
    second.apply(context);
    EXPECT_EQ(context.m_light0.diffuse, (std::array<float, 4>{1, 0, 0, 1})) << "the last one applied lights";
    EXPECT_EQ(descriptor.diffuse, (FMaterialDescriptor::Color{1, 0, 0}));
    first.apply(context);
    EXPECT_EQ(descriptor.diffuse, (FMaterialDescriptor::Color{0.5f, 0.6f, 0.7f})) << "its own again, after another's";

    FMaterialDescriptor elsewhere;
    FRenderContext3D another{.m_defaultMaterial = &elsewhere};
    first.apply(another);
    EXPECT_EQ(elsewhere.diffuse, (FMaterialDescriptor::Color{0.5f, 0.6f, 0.7f})) << "in a second scene too";
}

} // namespace
