#include "engine/formats/StageFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, StageEventsFile& file)
{
    coder(file.events, file.frameCount, file.framesPerSecond);
}

template <class Coder>
static void code(Coder& coder, StageFile::SkinnedModel& record)
{
    coder(record.model, record.skeleton, record.animation);
}

template <class Coder>
static void code(Coder& coder, StageFile::AnimatedModel& record)
{
    coder(record.model, record.animation);
}

template <class Coder>
static void code(Coder& coder, StageFile& file)
{
    std::vector<std::string> ignoredNames, ignoredExtras;
    std::vector<std::array<std::string, 2>> ignoredPairs;
    coder(file.models, file.clock, ignoredNames, ignoredPairs);

    const std::size_t skinnedCount = coder.count(file.skinnedModels);
    const std::size_t animatedCount = coder.count(file.animatedModels);
    const std::size_t extraCount = coder.count(ignoredExtras);
    coder.elements(file.skinnedModels, skinnedCount);
    coder.elements(file.animatedModels, animatedCount);
    coder.elements(ignoredExtras, extraCount);
    coder(file.lights);

    const auto isListed = [&](const auto& record) { return std::ranges::count(file.models, record.model) > 0; };
    FDebug::checkFile(std::ranges::all_of(file.skinnedModels, isListed) &&
                          std::ranges::all_of(file.animatedModels, isListed),
                      "an animation is for a model that the stage lacks");
    FDebug::checkFile(!file.lights.empty(), "the stage has no light");
}

StageEventsFile StageEventsFile::read(ByteView bytes)
{
    return decode<StageEventsFile>(bytes);
}

Bytes StageEventsFile::write() const
{
    return encode(*this);
}

StageFile StageFile::read(ByteView bytes)
{
    return decode<StageFile>(bytes);
}

Bytes StageFile::write() const
{
    return encode(*this);
}
