#pragma once

#include "framework/audio/FAudioSource.h"
#include "framework/audio/FSampleDecoder.h"
#include "framework/files/ByteReader.h"

class FAudioBuffer;

/// A sound from a ".gwsample", ".vorbis" or ".speex" file. It is decoded whole when it loads or, with the streamed
/// flag, piece by piece while it plays; a streamed sample plays on one track at a time.
class FSample final : public FAudioSource {
public:
    FSample();
    /// Loads the file. An extension other than the three is a failure.
    explicit FSample(FFileHandle file);
    ~FSample() override;

    /// From the sample's record in a screen file, until a decoder knows better.
    int lengthMs() const { return m_lengthMs; }
    /// Reads the part of a screen file's record that only samples have.
    void readRecordData(BigEndianReader& reader) { m_lengthMs = reader.readInt(); }
    /// Plays from start to end and stops there, whatever loop its file gives.
    void setPlaysOnce(bool once) { m_playsOnce = once; }

    /// These answer for a sample that is loaded. A streamed one has no buffer.
    FSampleFormat format() const;
    FHandle<const FAudioBuffer> wholeBuffer() const;

    /// For the decoder modules, and for a sound that is made in memory.
    void setWhole(const FSampleFormat& format, std::vector<std::int16_t> samples);
    void setStreamed(const FSampleFormat& format, FSampleDecoder::Factory openDecoder);

    void attach(FMixContext& context) override;
    void mix(FMixContext& context) override;

private:
    FAssetLoaderInterface* chooseLoader() override;
    void releaseData() override;
    void setFormat(const FSampleFormat& format);

    FSampleFormat m_format;
    std::atomic<int> m_lengthMs = 0;
    FHandle<const FAudioBuffer> m_whole;
    FSampleDecoder::Factory m_openDecoder;
    std::atomic<bool> m_streamReserved = false;
    std::atomic<bool> m_playsOnce = false;
};
