#pragma once

#include "framework/core/FMath.h"
#include "framework/files/ByteReader.h"
#include "framework/scene/FParticleCurve.h"
#include "framework/scene/FSceneResource.h"

#include <array>
#include <vector>

class FModelMaterial;

/// One particle effect, shared by the emitters that release it: how many particles a frame and in which frames, how
/// long each lives, how they leave and what pushes them, and the colour, size and speed over a particle's life. It
/// comes from a file of its own, from the block inside an emitter's file, or from a descriptor.
class FParticleSystem final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_particleSystem;
    using Colour = std::array<float, 4>; ///< Red, green, blue and alpha, 0 to 1.

    /// Starts the particles' chance again.
    explicit FParticleSystem(FSceneResourceCache& cache);

    ResourceKind kind() const override { return k_kind; }
    /// A file that is missing or damaged leaves the values that it was made with.
    void load(std::string_view path) override;
    /// The block alone, 100 bytes in; no materials.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    void releaseReferences() override;

    /// The block that a particle-system file and an emitter's file both hold, and the curves that it makes; a short
    /// one is a file failure.
    void readBlock(LittleEndianReader& reader);

    /// Swaps the material of the index for a new one of the name, through the cache's replacements.
    void setMaterial(std::size_t index, std::string_view name);
    bool setMaterialTexture(std::size_t index, std::size_t slot, std::string_view name);

    /// For descriptors: the size curve, and the shared key times that it sets; only the first three sizes and the
    /// middle two times are read.
    void setSizeCurve(const std::array<float, 4>& sizes, const std::array<float, 4>& times);
    /// At the key times that `setSizeCurve` set.
    void setColourCurve(const std::array<Colour, 4>& colours);
    /// Descriptors give no speeds: their particles keep the block's speed, 1.0.
    void setConstantSpeed(float value);

    Colour colourAt(float age) const { return m_colourCurve.at(age); }
    float sizeAt(float age) const { return m_sizeCurve.at(age); }
    float speedAt(float age) const { return m_speedCurve.at(age); }

    const std::vector<FModelMaterial*>& materials() const { return m_materials; }

    bool flat = false;
    std::uint32_t fadeInAge = 0;
    std::uint32_t fadeOutAge = 0;
    std::uint16_t spawnAmount = 1;
    std::uint32_t spawnPeriod = 500;
    std::uint32_t lifeSpan = 1;
    float reciprocalLife = 1;
    float firstFrame = 0;
    float lastFrame = 0;
    float size = 2;
    float speed = 1;
    /// Radians.
    float axisAngle = 0;
    float axisSpread = 0;
    float planeAngle = 0;
    float planeSpread = 0;
    bool frictionSwitch = false;
    float friction = 0;
    bool gravitySwitch = false;
    bool windSwitch = false;
    FVector3 wind;
    bool visible = true;
    /// How many updates of the emitters whose pool it fills have gone by.
    std::uint32_t frameCounter = 0;

private:
    struct Block;

    /// Takes the block's values, draws the life span and builds the curves.
    void take(const Block& block);
    void buildCurves();
    void setKeyTimes(float fadeIn, float fadeOut);

    FParticleCurve<Colour> m_colourCurve;
    FParticleCurve<float> m_sizeCurve;
    FParticleCurve<float> m_speedCurve;
    std::array<float, 3> m_keyTimes{0, 250, 750};
    std::vector<FModelMaterial*> m_materials;
};
