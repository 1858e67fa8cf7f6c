#pragma once

#include "framework/audio/FSampleLoaderModule.h"

/// Loads ".speex" files, the speech. They never loop.
class FAudioSpeexModule final : public FSampleLoaderModule {
public:
    FAudioSpeexModule() : FSampleLoaderModule(openDecoder) { provide(*this); }

    static std::unique_ptr<FSampleDecoder> openDecoder(FStreamHandle file);
};
