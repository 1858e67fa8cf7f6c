#pragma once

#include "contentc/sound/Wave.h"
#include "framework/audio/FSampleDecoder.h"
#include "framework/files/Bytes.h"

namespace contentc {

/// A sound that is ready to be written. With one channel, that is the wave's left.
struct Recording {
    Wave wave;
    int channels = 1;
    std::optional<FSampleFormat::Loop> loop;
};

Bytes encodeGWSample(const Recording& recording);
Bytes encodeVorbis(const Recording& recording);
/// Mono, wide band.
Bytes encodeSpeex(const Wave& wave);

} // namespace contentc
