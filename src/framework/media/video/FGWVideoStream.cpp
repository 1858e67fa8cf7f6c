#include "framework/media/video/FGWVideoStream.h"

#include "framework/core/FString.h"
#include "framework/media/image/ImageReaders.h"
#include "framework/media/video/GWVideoFormat.h"

using namespace gwvideo;

namespace {

/// Nothing uses the tracks that a file may carry.
void skipTracks(BigEndianReader& reader)
{
    constexpr std::size_t k_maxNameLength = 1023;
    constexpr std::size_t k_recordSize = 61;

    if (reader.readInt() == 0)
        return;
    reader.skip(2 * sizeof(std::uint32_t));
    for (std::size_t tracks = reader.readCount(); tracks > 0; --tracks) {
        FDebug::checkFile(reader.readString().size() <= k_maxNameLength, "A track's name is too long");
        reader.readInt();
        reader.skip(reader.readCount(k_recordSize) * k_recordSize);
    }
}

PixelRecord readImage(BigEndianReader& reader, int type)
{
    switch (type) {
    case k_png: return readPng(reader);
    case k_jpeg: return readJpeg(reader);
    case k_jpeg32: return readJpeg32(reader);
    default: return {};
    }
}

bool isChange(std::uint8_t type)
{
    return type >= k_png && (type & k_deltaBit);
}

/// The pixels of the last of a run of records, each but the first a change laid over the pixels before.
PixelRecord decodeRun(const Bytes& file, std::span<const std::size_t> run)
{
    PixelRecord pixels;
    BigEndianReader reader(file);
    for (const std::size_t offset : run) {
        reader.seek(offset);
        const std::uint8_t type = reader.readUChar();
        PixelRecord image = readImage(reader, type & ~k_deltaBit);
        if (isChange(type))
            image.maskedCopy(pixels, k_unchangedAlpha);
        pixels = std::move(image);
    }
    return pixels;
}

} // namespace

FGWVideoStream::FGWVideoStream(const FAsset& asset)
    : m_name(asset.name()),
      m_streamed(asset.isStreamed()),
      m_file(std::make_shared<const Bytes>(asset.data()->readAll()))
{
    BigEndianReader reader(*m_file);
    readHeader(reader);
    if (m_frames.empty())
        return;

    FHandle<FPixmap> picture = m_frames[0].picture = m_firstPicture = decodeFrame(0, nullptr);
    if (!m_streamed) {
        for (int frame = 1; frame < frameCount(); ++frame)
            picture = m_frames[frame].picture = decodeFrame(frame, picture.get());
        letFramesDecodeAgain();
    }
    m_info.size = picture->getSize();
}

void FGWVideoStream::letFramesDecodeAgain()
{
    // The records from the frame's last whole picture to its own.
    std::vector<std::size_t> run;
    for (Frame& frame : m_frames) {
        const std::uint8_t type = (*m_file)[frame.offset];
        if (type == k_firstFrameAgain) {
            run = {m_frames[0].offset};
            continue;
        }
        if (!isChange(type))
            run.clear();
        run.push_back(frame.offset);
        frame.picture->decodesAgainBy([file = m_file, run, name = m_name] {
            const FDebug::Subject subject(name);
            return decodeRun(*file, run);
        });
    }
}

void FGWVideoStream::readHeader(BigEndianReader& reader)
{
    if (const int version = reader.readInt(); version != k_version)
        FDebug::corruptedFile().raise("version ({}) == {}", version, k_version);

    const std::uint32_t frames = reader.readUInt();
    if (frames > k_maxFrames)
        FDebug::corruptedFile().raise("numberOfFrames ({}) >= 0 && numberOfFrames <= {}", frames, k_maxFrames);
    m_frames.resize(frames);

    const int rate = m_info.framesPerSecond = reader.readInt();
    if (rate < 1 || rate > k_maxFramesPerSecond)
        FDebug::corruptedFile().raise("m_framePerSecond ({}) >= 1 && m_framePerSecond <= {}", rate,
                                      k_maxFramesPerSecond);

    skipTracks(reader);
    readKeyFrames(reader);
    if (frames > 0) {
        Frame& first = m_frames[0];
        FDebug::checkFile(!first.isKey || first.offset == reader.position(), "A key frame's offset is wrong");
        first = {.offset = reader.position(), .isKey = true};
    }
}

void FGWVideoStream::readKeyFrames(BigEndianReader& reader)
{
    const std::uint32_t count = reader.readUInt();
    if (count > k_maxKeyFrames)
        FDebug::corruptedFile().raise("numberOfKeyFrames ({}) >= 0 && numberOfKeyFrames <= {}", count, k_maxKeyFrames);

    std::size_t lastOffset = reader.position();
    while (m_keyFrames.size() < count) {
        const int frame = reader.readInt();
        const std::size_t offset = reader.readUInt();
        const bool inOrder = m_keyFrames.empty() ? frame == 0 : frame > m_keyFrames.back();
        FDebug::checkFile(inOrder && frame < frameCount(), "A key frame's number is wrong");
        FDebug::checkFile(offset > lastOffset && offset < reader.size(), "A key frame's offset is wrong");
        m_keyFrames.push_back(frame);
        m_frames[frame] = {.offset = offset, .isKey = true};
        lastOffset = offset;
    }
}

int FGWVideoStream::showFrame(FVideoConsumer& consumer, int frame, bool /*skip*/)
{
    if (frame < 0 || frame >= frameCount())
        return frame;
    if (const FHandle<FPixmap>& kept = m_frames[frame].picture)
        consumer = {kept, frame};
    else if (consumer.frame != frame)
        seek(consumer, frame);
    return frame;
}

void FGWVideoStream::seek(FVideoConsumer& consumer, int frame)
{
    // A viewer that has lived through a reload may show a frame whose successor has not been found again.
    const auto canGoOnFrom = [&](int earlier) {
        return (m_frames[earlier].picture || consumer.frame == earlier) && m_frames[earlier + 1].offset != 0;
    };
    int next = frame;
    while (!m_frames[next].isKey && !canGoOnFrom(next - 1))
        --next;
    if (next > 0 && m_frames[next - 1].picture)
        consumer = {m_frames[next - 1].picture, next - 1};

    const FDebug::Subject subject(m_name);
    for (; next <= frame; ++next)
        consumer = {decodeFrame(next, consumer.picture.get()), next};
}

FHandle<FPixmap> FGWVideoStream::decodeFrame(int frame, FPixmap* previous)
{
    BigEndianReader reader(*m_file);
    reader.seek(m_frames[frame].offset);
    FHandle<FPixmap> picture = readPicture(reader, frame, previous);

    if (frame + 1 < frameCount()) {
        std::size_t& offset = m_frames[frame + 1].offset;
        FDebug::checkFile(offset == 0 || offset == reader.position(), "A key frame's offset is wrong");
        offset = reader.position();
    }
    return picture;
}

FHandle<FPixmap> FGWVideoStream::readPicture(BigEndianReader& reader, int frame, FPixmap* previous) const
{
    const std::uint8_t type = reader.readUChar();
    if (type == k_firstFrameAgain) {
        FDebug::checkFile(frame > 0, "The first frame has no picture");
        reader.skip(k_trimRecordSize);
        return m_firstPicture;
    }
    if (type < k_empty || type >= k_firstInvalid) {
        const wchar_t character = type;
        FDebug::corruptedFile().raise("Unsupported type ({}) & 0xf0", FString::toUtf8({&character, 1}));
    }

    PixelRecord image = readImage(reader, type & ~k_deltaBit);
    if (isChange(type)) {
        FDebug::checkFile(!m_frames[frame].isKey, "A key frame cannot be a delta");
        image.maskedCopy(previous->pixelData(), k_unchangedAlpha);
    }
    return makeHandle<FPixmap>(std::move(image));
}

int FGWVideoStream::keyFrameIndex(int key) const
{
    if (key < 0 || key >= keyFrameCount())
        FDebug::Failure().raise("No key frame {} in {}", key, m_name);
    return m_keyFrames[key];
}

int FGWVideoStream::keyFrameSpan(int key) const
{
    const int first = keyFrameIndex(key);
    return (key + 1 < keyFrameCount() ? m_keyFrames[key + 1] : frameCount()) - first;
}

int FGWVideoStream::showKeyFrame(FVideoConsumer& consumer, int key)
{
    return showFrame(consumer, keyFrameIndex(key), false);
}

void FGWVideoStream::keepFrame(const FVideoConsumer& consumer, int frame)
{
    if (frame == k_currentFrame)
        frame = consumer.frame;
    if (frame >= 0 && frame < frameCount() && !m_frames[frame].picture)
        m_frames[frame].picture = consumer.picture;
}

void FGWVideoStream::dropFrames(int first, int end)
{
    if (!m_streamed)
        return;
    for (int frame = std::max(first, 0); frame < std::min(end, frameCount()); ++frame)
        m_frames[frame].picture.reset();
}
