#include "framework/audio/SoundRig.h"

#include "support/RecordingSoundOutput.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

void record(platform::Platform& machine)
{
    machine.sound = std::make_unique<RecordingSoundOutput>();
}

} // namespace

SoundRig::SoundRig() : SoundRig({.preparePlatform = record})
{
    listen(0);
}

SoundRig::SoundRig(const Options& options) : TestContext(options)
{
    addSoundModules(*this);
    startModules();
    channel = sound().createChannel();
}

Pcm SoundRig::listen(int milliseconds)
{
    advance(milliseconds, 50);
    auto& output = dynamic_cast<RecordingSoundOutput&>(*platform().sound);
    m_right = std::exchange(output.right, {});
    return std::exchange(output.left, {});
}

FHandle<FSample> SoundRig::sampleOf(std::string name, Bytes file, unsigned flags)
{
    const auto sample = makeHandle<FSample>();
    sample->setFlags(flags);
    sample->setFile(makeMemoryFile(std::move(name), std::move(file)));
    return sample;
}

FHandle<FSample> makeSample(Pcm samples, const FSampleFormat& format)
{
    const auto sample = makeHandle<FSample>();
    sample->setWhole(format, std::move(samples));
    return sample;
}

Pcm makeTone(double hertz, int sampleRate, int frames, int channels)
{
    Pcm samples;
    for (int frame = 0; frame < frames; ++frame) {
        const double wave = std::sin(2 * std::numbers::pi * hertz * frame / sampleRate);
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<std::int16_t>(wave * 12000 / (channel + 1)));
    }
    return samples;
}

Pcm toPcm(ByteView bytes)
{
    Pcm samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

Bytes toBytes(const Pcm& samples)
{
    Bytes bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

int largestDifference(const Pcm& a, const Pcm& b, int offsetInA)
{
    int largest = 0;
    for (std::size_t i = 0; i + offsetInA < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(a[i + offsetInA] - b[i]));
    return largest;
}
