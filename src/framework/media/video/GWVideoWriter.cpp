#include "framework/media/video/GWVideoWriter.h"

#include "framework/files/ByteWriter.h"
#include "framework/media/image/ImageReaders.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/video/GWVideoFormat.h"

using namespace gwvideo;

void GWVideoWriter::startKeyFrame()
{
    if (m_keyFrames.back().frame != m_frameCount)
        m_keyFrames.push_back({m_frameCount, m_records.size()});
}

void GWVideoWriter::addFrame(const Bitmap& picture)
{
    addRecord(k_png, writeTrimmedPng(picture));
}

void GWVideoWriter::addDeltaFrame(const Bitmap& picture, const Bitmap& previous)
{
    if (m_keyFrames.back().frame == m_frameCount || picture.size != previous.size)
        return addFrame(picture);

    // Transparent pixels are never marked: they may have been trimmed off the frame before.
    Bitmap delta = picture;
    for (std::size_t i = 0; i < delta.pixels.size(); ++i) {
        FColor& pixel = delta.pixels[i];
        if (pixel.a != 0 && pixel == previous.pixels[i])
            pixel = {.a = k_unchangedAlpha};
        else if (pixel.a == k_unchangedAlpha)
            ++pixel.a;
    }
    addRecord(k_png | k_deltaBit, writeTrimmedPng(delta));
}

void GWVideoWriter::addImageFile(ImageType type, ByteView file)
{
    addRecord(k_png + static_cast<std::uint8_t>(type), file);
}

void GWVideoWriter::addFirstFrameAgain()
{
    FDebug::check(m_frameCount > 0, "There is no first frame yet");
    addRecord(k_firstFrameAgain, Bytes(k_trimRecordSize));
}

void GWVideoWriter::addEmptyFrame()
{
    addRecord(k_empty, {});
}

void GWVideoWriter::addRecord(std::uint8_t type, ByteView content)
{
    m_records.push_back(type);
    m_records.insert(m_records.end(), content.begin(), content.end());
    ++m_frameCount;
}

Bytes GWVideoWriter::finish() const
{
    FDebug::check(m_keyFrames.back().frame < m_frameCount, "A key frame has no picture");
    FDebug::check(std::cmp_less_equal(m_frameCount, k_maxFrames) && m_keyFrames.size() <= k_maxKeyFrames,
                  "Too many frames for a video");
    FDebug::check(m_framesPerSecond >= 1 && m_framesPerSecond <= k_maxFramesPerSecond, "Invalid frame rate");

    constexpr int k_noTracks = 0;
    BigEndianWriter writer;
    for (const int value : {k_version, m_frameCount, m_framesPerSecond, k_noTracks})
        writer.writeInt32(value);

    writer.writeInt32(std::ssize(m_keyFrames));
    const std::size_t firstRecord = writer.size() + m_keyFrames.size() * 2 * sizeof(std::uint32_t);
    for (const KeyFrame& key : m_keyFrames) {
        writer.writeInt32(key.frame);
        writer.writeInt32(static_cast<std::int64_t>(firstRecord + key.offset));
    }
    writer.writeBytes(m_records);
    return writer.take();
}
