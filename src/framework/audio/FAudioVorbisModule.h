#pragma once

#include "framework/audio/FSampleLoaderModule.h"

/// Loads ".vorbis" files, the music. The comments "loopstart=" and "looplength=" give a loop in frames, and
/// "length=" the length in milliseconds.
class FAudioVorbisModule final : public FSampleLoaderModule {
public:
    FAudioVorbisModule() : FSampleLoaderModule(openDecoder) { provide(*this); }

    static std::unique_ptr<FSampleDecoder> openDecoder(FStreamHandle file);
};
