#pragma once

#include "framework/files/ByteReader.h"
#include "framework/files/ByteWriter.h"
#include "framework/scene/formats/FTrack.h"
#include "framework/scene/formats/FTrackEvents.h"
#include "framework/scene/formats/ReaderOf.h"
#include "platform/Geometry.h"

/// For walking a list that is either there to be written, or grows as it is read. Growing by single elements keeps
/// a false count from asking for memory.
template <class Element>
Element& elementAt(std::vector<Element>& list, std::size_t index)
{
    return index < list.size() ? list[index] : list.emplace_back();
}

/// A key frame is looked for among the others: each must be a number, whatever the values are, and they ascend.
inline void checkKeyFrames(std::span<const float> frames)
{
    FDebug::checkFile(std::ranges::all_of(frames, [](float frame) { return std::isfinite(frame); }),
                      "a key frame is not finite");
    FDebug::checkFile(std::ranges::is_sorted(frames), "key frames are out of order");
}

/// How the engine's files spell their values. Every format lists its fields once, in a function that serves both
/// the decoder and the encoder:
///
///     template <class Coder>
///     void code(Coder& coder, CameraFile& file) { coder(file.frameCount, file.eye); }
///
/// Both take their fields by mutable reference, so the encoder works on a copy of what it is given.
/// The most keys that a track of a file may have.
inline constexpr std::size_t k_mostKeys = 65535;

template <class Self>
class Coding {
public:
    template <class... Fields>
    void operator()(Fields&... fields)
    {
        (field(fields), ...);
    }

    /// As many elements as a count that was coded earlier says.
    template <class Element>
    void elements(std::vector<Element>& list, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            field(elementAt(list, i));
    }

    /// Codes the number of elements in a list, and returns it.
    template <class Element>
    std::uint32_t count(const std::vector<Element>& list)
    {
        auto size = static_cast<std::uint32_t>(list.size());
        field(size);
        return size;
    }

private:
    /// Only the coder that derives from it makes one.
    Coding() = default;
    friend Self;

    Self& self() { return static_cast<Self&>(*this); }

    template <class Field>
    void field(Field& value)
    {
        if constexpr (requires { self().primitive(value); }) {
            self().primitive(value);
        } else if constexpr (std::is_enum_v<Field>) {
            auto number = static_cast<std::underlying_type_t<Field>>(value);
            field(number);
            value = static_cast<Field>(number);
        } else {
            code(self(), value);
        }
    }

    /// Four bytes.
    void field(bool& flag)
    {
        std::uint32_t number = flag;
        field(number);
        flag = number != 0;
    }

    void field(FPointF& v) { (*this)(v.x, v.y); }
    void field(FVector3& v) { (*this)(v.x, v.y, v.z); }
    void field(FQuaternion& q) { (*this)(q.x, q.y, q.z, q.w); }
    void field(FMatrix4& matrix) { field(matrix.m); }

    template <class Element, std::size_t Size>
    void field(std::array<Element, Size>& list)
    {
        for (Element& element : list)
            field(element);
    }

    /// A count, then the elements.
    template <class Element>
    void field(std::vector<Element>& list)
    {
        elements(list, count(list));
    }

    template <class Value>
    void field(FTrack<Value>& track)
    {
        field(track.frames);
        elements(track.values, track.frames.size());
        checkKeyFrames(track.frames);
        // The files were made for players that count keys in 16 bits.
        FDebug::checkFile(track.frames.size() <= k_mostKeys, "more key frames than a track may have");
    }

    void field(FTrackEvents& list)
    {
        const std::size_t size = count(list.events);
        for (std::size_t i = 0; i < size; ++i)
            field(elementAt(list.events, i).kind);
        for (FTrackEvents::Event& event : list.events)
            field(event.value);
    }
};

class Decoder final : public Coding<Decoder> {
public:
    explicit Decoder(ByteView bytes, ReaderOf reader = ReaderOf::k_engine) : m_reader(bytes), m_readerOf(reader) {}

    void reserved(std::size_t bytes) { m_reader.skip(bytes); }
    /// How far it has read.
    std::size_t position() const { return m_reader.position(); }

    void primitive(std::uint8_t& value) { value = m_reader.readUChar(); }
    void primitive(std::uint16_t& value) { value = m_reader.readUShort(); }
    void primitive(std::uint32_t& value) { value = m_reader.readUInt(); }
    void primitive(std::int32_t& value) { value = m_reader.readInt(); }
    void primitive(std::string& value) { value = m_reader.readCString(); }
    void primitive(float& value)
    {
        value = m_reader.readFloat();
        FDebug::checkFile(m_readerOf == ReaderOf::k_sceneLibrary || std::isfinite(value), "a number is not finite");
    }

private:
    LittleEndianReader m_reader;
    ReaderOf m_readerOf;
};

class Encoder final : public Coding<Encoder> {
public:
    Bytes take() { return m_writer.take(); }

    void reserved(std::size_t bytes) { m_writer.writeBytes(Bytes(bytes)); }

    void primitive(std::uint8_t& value) { m_writer.writeByte(value); }
    void primitive(std::uint16_t& value) { m_writer.writeInt16(value); }
    void primitive(std::uint32_t& value) { m_writer.writeInt32(value); }
    void primitive(std::int32_t& value) { m_writer.writeInt32(value); }
    void primitive(std::string& value) { m_writer.writeCString(value); }
    void primitive(float& value)
    {
        FDebug::check(std::isfinite(value), "a number is not finite");
        m_writer.writeFloat(value);
    }

private:
    LittleEndianWriter m_writer;
};

/// A material's flip books: a count, then each one's slot and name, and one texture-coordinate track for each of its
/// textures. The file does not say how many textures a flip book has: `textureCount` tells, from its name. Without
/// it (the encoder has none) the tracks that a record holds are coded.
template <class Coder, class Record, class TextureCount>
void codeFlipBooks(Coder& coder, std::vector<Record>& records, const TextureCount& textureCount)
{
    const std::size_t size = coder.count(records);
    for (std::size_t i = 0; i < size; ++i) {
        Record& record = elementAt(records, i);
        coder(record.slot, record.name);
        coder.elements(record.coordinates, textureCount ? textureCount(record.name) : record.coordinates.size());
    }
}

template <class File, class... Extras>
File decodeWith(ByteView bytes, ReaderOf reader, const Extras&... extras)
{
    Decoder decoder(bytes, reader);
    File file;
    code(decoder, file, extras...);
    return file;
}

template <class File, class... Extras>
File decode(ByteView bytes, const Extras&... extras)
{
    Decoder decoder(bytes);
    File file;
    code(decoder, file, extras...);
    return file;
}

/// What the decoder would refuse is a failure here too.
template <class File, class... Extras>
Bytes encode(File file, const Extras&... extras)
{
    Encoder encoder;
    code(encoder, file, extras...);
    return encoder.take();
}
