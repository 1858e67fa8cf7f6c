#pragma once

#include "framework/scene/formats/FTrack.h"
#include "framework/scene/formats/FTrackEvents.h"

/// The engine's tracks. Its files share their keyframe tracks with the framework's 3D resources, key for key and
/// sampled the same way, so these are the framework's types under the names the engine gives them.

/// The ascending key frames, and where a frame lies among them.
using AGTrack = FKeyTimes;
/// Positions, blended in a straight line.
using AGTrackPosition = FVec3Track;
/// Turns, blended the short way round.
using AGTrackRotation = FQuatTrack;
/// Plain numbers; 0 without keys.
using AGTrackFloat = FFloatTrack;
/// How a texture's coordinates move. Textures keep it; nothing is drawn with it.
using AGTrackUV = FUVTrack;
/// Names of textures, each holding until the next key; empty without keys.
using AGTrackCrc = FNameTrack;
/// The settings that come with an animation or a stage.
using AGTrackEvent = FTrackEvents;
