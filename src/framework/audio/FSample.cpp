#include "framework/audio/FSample.h"

#include "framework/audio/FAudioGWSampleModule.h"
#include "framework/audio/FAudioSpeexModule.h"
#include "framework/audio/FAudioStream.h"
#include "framework/audio/FAudioVorbisModule.h"
#include "framework/audio/FMixContext.h"
#include "framework/audio/FVoice.h"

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
    if (!m_openDecoder) {
        context.voice = makeHandle<FVoice>(*this, m_format, m_whole);
        return;
    }
    if (m_streamReserved.exchange(true))
        FDebug::Failure().raise("Audio Stream already reserved for asset ID {}", id());
    const FAudioStream::Source source{name(), m_format.loop, m_openDecoder};
    context.voice = makeHandle<FVoice>(*this, m_format, std::make_unique<FAudioStream>(source, m_streamReserved));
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
