#include "framework/audio/FSample.h"

#include "framework/audio/FAudioGWSampleModule.h"
#include "framework/audio/FAudioSpeexModule.h"
#include "framework/audio/FAudioStream.h"
#include "framework/audio/FAudioVorbisModule.h"
#include "framework/audio/FMixContext.h"
#include "framework/audio/FVoice.h"
#include "framework/core/FContext.h"

namespace {

FAssetLoaderInterface* findDecoder(std::string_view extension)
{
    if (extension == ".gwsample")
        return &service<FAudioGWSampleModule>();
    if (extension == ".speex")
        return &service<FAudioSpeexModule>();
    if (extension == ".vorbis")
        return &service<FAudioVorbisModule>();
    return nullptr;
}

/// Stands in for a stream that nobody can hear.
class SilenceDecoder final : public FSampleDecoder {
public:
    SilenceDecoder(int sampleRate, int lengthMs) : m_framesLeft(std::int64_t{sampleRate} * lengthMs / 1000)
    {
        setLayout(1, sampleRate);
    }

    bool decodeChunk(std::vector<std::int16_t>& samples) override
    {
        const std::int64_t frames = std::min<std::int64_t>(m_framesLeft, m_format.sampleRate);
        samples.resize(samples.size() + frames);
        m_framesLeft -= frames;
        return frames > 0;
    }

private:
    std::int64_t m_framesLeft;
};

/// A stepped run plays hours in seconds, and would spend them decoding.
bool onlyLengthMatters()
{
    return context().isStepped() && !context().platform().sound->isAudible();
}

} // namespace

FSample::FSample() = default;

FSample::FSample(FFileHandle file)
{
    if (!findDecoder(file->extension()))
        FDebug::Failure(FMessage::k_fileCorrupted).raise("Video? {}", file->name());
    attachFile(std::move(file));
}

FSample::~FSample() = default;

FSampleFormat FSample::format() const
{
    const std::lock_guard lock(mutex());
    return m_format;
}

FHandle<const FAudioBuffer> FSample::wholeBuffer() const
{
    const std::lock_guard lock(mutex());
    return m_whole;
}

void FSample::setWhole(const FSampleFormat& format, std::vector<std::int16_t> samples)
{
    const std::lock_guard lock(mutex());
    m_whole = makeHandle<FAudioBuffer>(std::move(samples), format.channels, format.sampleRate);
    setFormat(format);
}

void FSample::setStreamed(const FSampleFormat& format, FSampleDecoder::Factory openDecoder)
{
    const std::lock_guard lock(mutex());
    m_openDecoder = std::move(openDecoder);
    setFormat(format);
}

void FSample::setFormat(const FSampleFormat& format)
{
    m_format = format;
    if (format.lengthMs)
        m_lengthMs = *format.lengthMs;
    markLoaded();
}

void FSample::attach(FMixContext& context)
{
    context.voice.reset();
    const std::lock_guard lock(mutex());
    ensureLoaded();
    FSampleFormat format = m_format;
    if (m_playsOnce)
        format.loop.reset();
    if (!m_openDecoder) {
        FVoice::ensure(context, *this, format, m_whole);
        return;
    }
    if (m_streamReserved.exchange(true))
        FDebug::Failure().raise("Audio Stream already reserved for asset ID {}", id());
    FAudioStream::Source source{name(), format.loop, m_openDecoder};
    if (m_lengthMs > 0 && onlyLengthMatters()) {
        source.openDecoder = [rate = m_format.sampleRate, length = lengthMs()] {
            return std::make_unique<SilenceDecoder>(rate, length);
        };
    }
    FVoice::ensure(context, *this, format, std::make_unique<FAudioStream>(source, m_streamReserved));
}

void FSample::mix(FMixContext& context)
{
    context.voice->mix(context);
}

FAssetLoaderInterface* FSample::chooseLoader()
{
    return findDecoder(extension());
}

void FSample::releaseData()
{
    m_whole.reset();
    m_openDecoder = nullptr;
}
