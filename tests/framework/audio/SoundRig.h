#pragma once

#include "framework/audio/FSample.h"
#include "framework/audio/FSoundModule.h"
#include "support/TestContext.h"

using Pcm = std::vector<std::int16_t>;

/// A started context with the sound modules and one channel, whose output is kept.
class SoundRig : public TestContext {
public:
    /// Stepped, with an output that records.
    SoundRig();
    explicit SoundRig(const Options& options);

    FSoundModule& sound() const { return service<FSoundModule>(); }
    /// Lets so much time pass, and returns the left channel of what was mixed since the last call.
    Pcm listen(int milliseconds);
    /// The right channel of what the last listen returned.
    const Pcm& right() const { return m_right; }
    /// A sample that has not been loaded yet.
    static FHandle<FSample> sampleOf(std::string name, Bytes file, unsigned flags = 0);

    FHandle<FSoundChannel> channel;

private:
    Pcm m_right;
};

FHandle<FSample> makeSample(Pcm samples, const FSampleFormat& format = {});
Pcm makeTone(double hertz, int sampleRate, int frames, int channels = 1);
Pcm toPcm(ByteView bytes);
Bytes toBytes(const Pcm& samples);
int largestDifference(const Pcm& a, const Pcm& b, int offsetInA = 0);
