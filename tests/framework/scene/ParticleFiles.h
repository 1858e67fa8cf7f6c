#pragma once

#include "framework/core/FMath.h"
#include "framework/files/ByteWriter.h"

#include <string>
#include <vector>

/// What a particle-system block says; the rest of it is zero.
struct ParticleBlock {
    float axisAngle = 0;
    float axisSpread = 0;
    float planeAngle = 0;
    float planeSpread = 0;
    float speed = 1;
    std::uint16_t spawnAmount = 5;
    std::uint32_t firstFrame = 0;
    std::uint32_t lastFrame = 10;
    std::uint32_t lifeBase = 100;
    std::uint32_t lifeVariation = 20;
    float size = 2;
    std::uint32_t fadeInAge = 25;
    std::uint32_t fadeOutAge = 25;
    std::uint32_t mode = 0;

    void write(LittleEndianWriter& writer) const
    {
        for (float value : {0.f, 0.f, axisAngle, axisSpread, planeAngle, planeSpread, speed, 0.f})
            writer.writeFloat(value);
        for (int value : {1, static_cast<int>(spawnAmount), 0})
            writer.writeInt16(value);
        for (std::uint32_t value : {firstFrame, lastFrame, 0u, lifeBase, lifeVariation})
            writer.writeInt32(value);
        writer.writeFloat(size);
        writer.writeFloat(0);
        for (std::uint32_t value : {fadeInAge, fadeOutAge, mode})
            writer.writeInt32(value);
    }
};

inline void writeNames(LittleEndianWriter& writer, const std::vector<std::string>& names)
{
    writer.writeInt32(static_cast<std::int64_t>(names.size()));
    for (const std::string& name : names)
        writer.writeCString(name);
}

/// A particle-system file: a header that nothing reads, the block, and its materials.
inline Bytes particleSystemFile(const ParticleBlock& block, const std::vector<std::string>& materials = {})
{
    LittleEndianWriter writer;
    writer.writeBytes(Bytes(100));
    block.write(writer);
    writeNames(writer, materials);
    return writer.take();
}

/// An emitter file: its axes and origin, then its particle system's block and materials.
inline Bytes emitterFile(const ParticleBlock& block, const FMatrix4& axes = {}, FVector3 origin = {},
                         const std::vector<std::string>& materials = {}, std::uint32_t boneHash = 0,
                         std::uint32_t linkHash = 0)
{
    LittleEndianWriter writer;
    for (float element : axes.m)
        writer.writeFloat(element);
    writer.writeInt32(boneHash);
    writer.writeInt32(linkHash);
    for (float value : {origin.x, origin.y, origin.z, 0.f, 1.f, 0.f})
        writer.writeFloat(value);
    writer.writeInt32(0);
    block.write(writer);
    writeNames(writer, materials);
    return writer.take();
}
