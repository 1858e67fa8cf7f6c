#pragma once

#include "engine/animation/AGTrack.h"
#include "framework/files/Bytes.h"

#include <string>

/// How a stage's clock runs: a part of every ".scn" file, and the whole of a ".tev" file.
struct StageEventsFile {
    AGTrackEvent events;
    float frameCount = 0; ///< 0 for a stage that stands still.
    float framesPerSecond = 30;

    static StageEventsFile read(ByteView bytes);
    Bytes write() const;
    friend bool operator==(const StageEventsFile&, const StageEventsFile&) = default;
};

/// A ".scn" file: the names of the resources that make a stage.
struct StageFile {
    /// In these two, `model` is one of `models`, spelt the same.
    struct SkinnedModel {
        std::string model;
        std::string skeleton;
        std::string animation;

        friend bool operator==(const SkinnedModel&, const SkinnedModel&) = default;
    };
    struct AnimatedModel {
        std::string model;
        std::string animation;

        friend bool operator==(const AnimatedModel&, const AnimatedModel&) = default;
    };

    std::vector<std::string> models;
    StageEventsFile clock;
    std::vector<SkinnedModel> skinnedModels;
    std::vector<AnimatedModel> animatedModels;
    std::vector<std::string> lights; ///< At least one. The first lights the avatars; the stage itself is not lit.

    static StageFile read(ByteView bytes);
    Bytes write() const;
    friend bool operator==(const StageFile&, const StageFile&) = default;
};
