#pragma once

#include "framework/audio/FSampleLoaderModule.h"

/// Loads ".gwsample" files, the four-bit ADPCM of the short effects.
class FAudioGWSampleModule final : public FSampleLoaderModule {
public:
    FAudioGWSampleModule() : FSampleLoaderModule(openDecoder) { provide(*this); }

    static std::unique_ptr<FSampleDecoder> openDecoder(FStreamHandle file);
};
