#include "framework/files/FFileModule.h"
#include "framework/files/FXmlSerializer.h"
#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FParticleDescriptorSet.h"
#include "framework/scene/FSceneResourceCache.h"
#include "support/Failures.h"

#include <gmock/gmock.h>

namespace {

std::string list(std::string_view key, std::initializer_list<std::string_view> items)
{
    std::string xml = fmt::format("<{} count='{}'>", key, items.size());
    std::size_t index = 0;
    for (const std::string_view item : items)
        xml += fmt::format("<_{0}>{1}</_{0}>", index++, item);
    return xml + fmt::format("</{}>", key);
}

const std::string k_material = list("diffuseColor", {"255", "128", "0"}) + list("ambientColor", {"0", "0", "25.5"}) +
                               list("specularColor", {"51", "102", "204"}) +
                               "<lightMulti>2</lightMulti><specPower>-3</specPower><specStrength>0</specStrength>"
                               "<top>0.5</top><bottom>0.25</bottom><drop>4</drop><name>Brass</name>" +
                               list("rimColor", {"0", "229", "3"}) +
                               "<rimPower>1</rimPower><rimGloss>2</rimGloss><rimMA>3</rimMA><rimMPower>4</rimMPower>"
                               "<alpha>0.5</alpha><beta>0.75</beta><sigma>1e39</sigma>";

std::string particle(std::string_view offAxis, std::string_view third)
{
    return fmt::format("<spawnAmount>12</spawnAmount><spawnPeriod>100</spawnPeriod><lifeSpan>900</lifeSpan>"
                       "<visible>false</visible><offAxis>{}</offAxis><offASpread>10</offASpread>"
                       "<offPlane>-45</offPlane><offPSpread>30</offPSpread><frictionFx>true</frictionFx>"
                       "<friction>0.5</friction><gravityFx>true</gravityFx><windFx>true</windFx>",
                       offAxis) +
           list("wind", {"1", "0", "-2"}) + list("size", {"0.01", "2", "2", "0"}) +
           list("timeSize", {"0", "250", "750", "1000"}) + list("color0", {"255", "255", "255", "255"}) +
           list("color1", {"0", "255", "0", "255"}) + std::string(third) + list("color3", {"0", "0", "255", "51"}) +
           list("timeColor", {"0", "1", "2", "3"}) + list("speed", {"1", "1", "0.5", "0"}) +
           list("timeSpeed", {"0", "100", "200", "300"});
}

/// What particle systems are made with.
FSceneResourceCache& cache()
{
    static FFileModule files;
    static FSceneResourceCache cache(files);
    return cache;
}

template <class Record>
Record blank()
{
    if constexpr (std::is_constructible_v<Record, FSceneResourceCache&>)
        return Record(cache());
    else
        return Record();
}

template <class Record>
Record readDocument(const std::string& document, bool good = true)
{
    FXmlSerializer xml(document, "effects.xml");
    Record record = blank<Record>();
    record.serialize(xml);
    EXPECT_EQ(xml.isGood(), good);
    return record;
}

template <class Record>
Record read(const std::string& content, bool good = true)
{
    return readDocument<Record>("<root>" + content + "</root>", good);
}

/// Read over what the record holds.
template <class Record>
void readInto(Record& record, const std::string& content)
{
    FXmlSerializer xml("<root>" + content + "</root>", "effects.xml");
    record.serialize(xml);
}

/// Written, then read back.
template <class Record>
Record again(Record& record)
{
    FXmlSerializer out;
    record.serialize(out);
    return readDocument<Record>(out.toString());
}

using testing::ElementsAre;
using testing::FloatEq;
using testing::FloatNear;

} // namespace

// What the scene lights with until a section says otherwise.
TEST(MaterialDescriptor, StartsWithTheScenesDefaultLighting)
{
    const FMaterialDescriptor material;
    EXPECT_THAT((std::array{material.textured, material.specular, material.blackDiffuse, material.rim}),
                ElementsAre(true, false, false, true));
    EXPECT_THAT(material.diffuse, ElementsAre(0.9f, 1.0f, 1.0f));
    EXPECT_THAT(material.ambient, ElementsAre(0.01f, 0.01f, 0.01f));
    EXPECT_THAT(material.specularColor, ElementsAre(1.0f, 1.0f, 1.0f));
    EXPECT_THAT(material.rimColor, ElementsAre(0.01f, 0.9f, 0.01f));
    EXPECT_THAT((std::array{material.lightMulti, material.specPower, material.specStrength, material.top,
                            material.bottom, material.drop}),
                ElementsAre(1.0f, 80.21f, 0.1f, 1.0f, 1.0f, 1.0f));
    EXPECT_THAT((std::array{material.rimPower, material.rimGloss, material.rimMA, material.rimMPower, material.alpha,
                            material.beta, material.sigma}),
                ElementsAre(5.7f, 2.5f, 3.0f, 4.0f, 1.0f, 0.11f, 1.0f));
}

TEST(MaterialDescriptor, ReadsColoursOutOf255AndLeavesWhatCannotBeAFloat)
{
    auto material = read<FMaterialDescriptor>(k_material, false);
    EXPECT_THAT(material.diffuse, ElementsAre(1.0f, FloatNear(0.50196f, 1e-5), 0.0f));
    EXPECT_THAT(material.ambient, ElementsAre(0.0f, 0.0f, FloatEq(0.1f)));
    EXPECT_THAT(material.rimColor, ElementsAre(0.0f, FloatNear(0.898f, 1e-3), FloatNear(0.0118f, 1e-4)));
    EXPECT_THAT(material.specularColor, ElementsAre(FloatEq(0.2f), FloatEq(0.4f), FloatEq(0.8f)));
    EXPECT_THAT((std::array{material.lightMulti, material.specPower, material.specStrength, material.top,
                            material.bottom, material.drop}),
                ElementsAre(2, -3, 0, 0.5f, 0.25f, 4));
    EXPECT_EQ(material.name, L"Brass");
    EXPECT_THAT((std::array{material.rimPower, material.rimGloss, material.rimMA, material.rimMPower, material.alpha,
                            material.beta}),
                ElementsAre(1, 2, 3, 4, 0.5f, 0.75f));
    EXPECT_EQ(material.sigma, 1.0f) << "too large for a float";
    EXPECT_TRUE(material.textured) << "not in the section";

    const auto copy = again(material);
    EXPECT_THAT(copy.rimColor, ElementsAre(0.0f, FloatNear(0.898f, 1e-3), FloatNear(0.0118f, 1e-4)));
    EXPECT_THAT(copy.diffuse, ElementsAre(1.0f, FloatNear(0.50196f, 1e-5), 0.0f));
    EXPECT_EQ(copy.beta, 0.75f);

    EXPECT_THAT([] { read<FMaterialDescriptor>(list("diffuseColor", {"1", "2"})); }, failsWith("too short"));
}

TEST(ParticleDescriptors, ReadEachEffectOfTheList)
{
    auto set = read<FParticleDescriptorSet>(
        list("partDescriptors", {
                                    particle("90", list("color2", {"255", "0", "0", "128"})),
                                    particle("0", list("color2", {"0", "0", "0", "0"})),
                                }));
    ASSERT_EQ(set.descriptors().size(), 2u);
    const FParticleDescriptor& first = set.descriptors()[0];
    EXPECT_EQ(first.spawnAmount, 12);
    EXPECT_EQ(first.lifeSpan, 900);
    EXPECT_FALSE(first.visible);
    EXPECT_TRUE(first.frictionFx);
    EXPECT_EQ(first.wind, (FVector3{1, 0, -2}));
    EXPECT_THAT(first.size, ElementsAre(0.01f, 2, 2, 0));
    EXPECT_THAT(first.timeSize, ElementsAre(0, 250, 750, 1000));
    EXPECT_THAT(first.timeSpeed, ElementsAre(0, 100, 200, 300));
    EXPECT_THAT(first.directionRadians(),
                ElementsAre(FloatEq(1.5707963f), FloatEq(0.17453292f), FloatEq(-0.7853982f), FloatEq(0.5235988f)));
    ASSERT_EQ(first.colors.size(), 4u);
    EXPECT_THAT(first.colors[2], ElementsAre(1.0f, 0.0f, 0.0f, FloatNear(0.50196f, 1e-5)));
    EXPECT_EQ(set.descriptors()[1].offAxis, 0);

    // Each becomes a particle system. Its fade-out starts 750 frames before the end of a life of 900: at 1/6 of it,
    // before the fade-in ends at 250 / 900, so from there on the size falls to a tenth of the last key's.
    ASSERT_EQ(set.particleSystems().size(), 2u);
    const FParticleSystem& system = *set.particleSystems()[0];
    EXPECT_EQ(system.spawnAmount, 12);
    EXPECT_EQ(system.spawnPeriod, 100u);
    EXPECT_EQ(system.lifeSpan, 900u);
    EXPECT_FLOAT_EQ(system.reciprocalLife, 1.0f / 900);
    EXPECT_FLOAT_EQ(system.axisAngle, 1.5707963f);
    EXPECT_FLOAT_EQ(system.axisSpread, 0.17453292f);
    EXPECT_FLOAT_EQ(system.planeAngle, -0.7853982f);
    EXPECT_FLOAT_EQ(system.planeSpread, 0.5235988f);
    EXPECT_FALSE(system.visible);
    EXPECT_TRUE(system.frictionSwitch);
    EXPECT_EQ(system.friction, 0.5f);
    EXPECT_TRUE(system.gravitySwitch);
    EXPECT_TRUE(system.windSwitch);
    EXPECT_EQ(system.wind, (FVector3{1, 0, -2}));
    EXPECT_FLOAT_EQ(system.sizeAt(0), 0.01f);
    EXPECT_NEAR(system.sizeAt(0.5f), 2 + (0.5f - 1.0f / 6) * (0.2f - 2) / (1 - 1.0f / 6), 1e-5);
    EXPECT_FLOAT_EQ(system.sizeAt(1), 0.2f);
    EXPECT_THAT(system.colourAt(0), ElementsAre(1, 1, 1, 1));
    EXPECT_THAT(system.colourAt(1), ElementsAre(0, 0, 1, FloatEq(0.2f))) << "the fourth key";
    EXPECT_FLOAT_EQ(system.speedAt(0.7f), 1);

    const auto copy = again(set);
    ASSERT_EQ(copy.descriptors().size(), 2u);
    EXPECT_THAT(copy.descriptors()[0].colors[2], ElementsAre(1.0f, 0.0f, 0.0f, FloatNear(0.50196f, 1e-5)));
    EXPECT_EQ(copy.descriptors()[0].timeColor, first.timeColor);

    // A list too short fails the file, and the set keeps each effect, and each system, that it had.
    const std::string good = particle("0", list("color2", {"0", "0", "0", "0"}));
    std::string shortWind = good;
    const std::string wind = list("wind", {"1", "0", "-2"});
    shortWind.replace(shortWind.find(wind), wind.size(), list("wind", {"1", "0"}));
    const FParticleSystem* kept = set.particleSystems()[0].get();
    EXPECT_THAT([&] { readInto(set, list("partDescriptors", {good, shortWind})); }, failsWith("too short"));
    ASSERT_EQ(set.descriptors().size(), 2u);
    EXPECT_EQ(set.descriptors()[0].offAxis, 90);
    ASSERT_EQ(set.particleSystems().size(), 2u);
    EXPECT_EQ(set.particleSystems()[0].get(), kept);

    // A system emits the low 16 bits of the amount, 65836 being 300 past a whole 65536; and wind blows without
    // gravity.
    std::string windOnly = good;
    windOnly.replace(windOnly.find("<spawnAmount>12<"), 16, "<spawnAmount>65836<");
    windOnly.replace(windOnly.find("<gravityFx>true<"), 16, "<gravityFx>false<");
    readInto(set, list("partDescriptors", {windOnly}));
    ASSERT_EQ(set.particleSystems().size(), 1u);
    EXPECT_EQ(set.particleSystems()[0]->spawnAmount, 300);
    EXPECT_FALSE(set.particleSystems()[0]->gravitySwitch);
    EXPECT_TRUE(set.particleSystems()[0]->windSwitch);

    FXmlSerializer empty("<root><partDescriptors count='0'/></root>", "effects.xml");
    set.serialize(empty);
    EXPECT_THAT(set.descriptors(), testing::IsEmpty());
    EXPECT_THAT(set.particleSystems(), testing::IsEmpty());
}

TEST(ParticleDescriptors, StartWithFiveParticlesEvery200ForALifeOf3000)
{
    const FParticleDescriptor descriptor;
    EXPECT_THAT((std::array{descriptor.spawnAmount, descriptor.spawnPeriod, descriptor.lifeSpan}),
                ElementsAre(5, 200, 3000));
    EXPECT_THAT((std::array{descriptor.visible, descriptor.frictionFx, descriptor.gravityFx, descriptor.windFx}),
                ElementsAre(true, false, false, false));
    EXPECT_EQ(descriptor.friction, 0.2f);
    EXPECT_EQ(descriptor.wind, (FVector3{0, 0, 0}));
}

// A decimal is read at double precision, then kept as a float whenever its size fits one: one too small for a float
// is kept as nothing at all, one too large leaves the field as it was and marks the document.
TEST(ParticleDescriptors, KeepEveryDecimalThatASingleFits)
{
    const struct {
        std::string_view text;
        float friction;
        bool good;
    } cases[] = {
        {"0.25", 0.25f, true},
        {"1e-50", 0, true},
        {"-1e-50", 0, true},
        {"3.4028235e38", std::numeric_limits<float>::max(), true},
        {"-3.4028235e38", -std::numeric_limits<float>::max(), true},
        {"3.4028236e38", 0.2f, false},
        {"1e39", 0.2f, false},
        {"1e400", 0.2f, false},
        {"inf", 0.2f, false},
        {"nan", 0.2f, false},
        {"0.5x", 0.2f, false},
    };
    const std::string section = particle("0", list("color2", {"0", "0", "0", "0"}));
    const std::string_view given = "<friction>0.5</friction>";
    for (const auto& [text, friction, good] : cases) {
        SCOPED_TRACE(text);
        std::string changed = section;
        changed.replace(changed.find(given), given.size(), fmt::format("<friction>{}</friction>", text));
        EXPECT_EQ(read<FParticleDescriptor>(changed, good).friction, friction);
    }
}

// A life of no frame, or less, would leave the particles no age to take their size and colour from: the system lives
// one frame instead. A period below none is none.
TEST(ParticleDescriptors, GiveEveryParticleAFrameOfLifeAtLeast)
{
    const struct {
        std::string_view lifeSpan, spawnPeriod;
        std::uint32_t frames, period;
    } cases[] = {{"0", "0", 1, 0}, {"-40", "-3", 1, 0}, {"1", "7", 1, 7}, {"16777217", "16777217", 16777216, 16777216}};
    const std::string section = particle("0", list("color2", {"0", "0", "0", "0"}));
    for (const auto& [lifeSpan, spawnPeriod, frames, period] : cases) {
        SCOPED_TRACE(lifeSpan);
        std::string changed = section;
        changed.replace(changed.find("<spawnPeriod>100<"), 17, fmt::format("<spawnPeriod>{}<", spawnPeriod));
        changed.replace(changed.find("<lifeSpan>900<"), 14, fmt::format("<lifeSpan>{}<", lifeSpan));
        const auto set = read<FParticleDescriptorSet>(list("partDescriptors", {changed}));
        ASSERT_EQ(set.particleSystems().size(), 1u);
        const FParticleSystem& system = *set.particleSystems()[0];
        EXPECT_EQ(system.lifeSpan, frames) << "through a float";
        EXPECT_EQ(system.spawnPeriod, period);
        EXPECT_FLOAT_EQ(system.reciprocalLife, 1.0f / static_cast<float>(frames));
        for (const float age : {0.0f, 0.5f, 1.0f}) {
            EXPECT_TRUE(std::isfinite(system.sizeAt(age))) << age;
            EXPECT_TRUE(std::ranges::all_of(system.colourAt(age), [](float part) { return std::isfinite(part); }));
        }
    }
}
