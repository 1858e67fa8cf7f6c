#include "framework/media/jpeg/FJpegDecompress.h"

#include "framework/core/FString.h"
#include "framework/media/image/Yuv.h"

namespace {

enum Marker {
    k_baselineFrame = 0xC0,
    k_extendedFrame = 0xC1,
    k_losslessFrame = 0xC3,
    k_huffmanTables = 0xC4,
    k_firstRestart = 0xD0,
    k_startOfImage = 0xD8,
    k_endOfImage = 0xD9,
    k_startOfScan = 0xDA,
    k_quantizationTables = 0xDB,
    k_lineCount = 0xDC,
    k_restartInterval = 0xDD,
    k_markerMarker = 0xFF,
};

constexpr int k_maxSamplingFactor = 4;

// The example tables of T.81 Annex K, for files that bring none.
constexpr JpegQuantization k_luminanceTable{16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55, //
                                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62, //
                                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92, //
                                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr JpegQuantization k_chrominanceTable{17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, //
                                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99, //
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, //
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

struct Nibbles {
    int high;
    int low;
};

Nibbles readNibbles(BigEndianReader& reader)
{
    const int byte = reader.readUChar();
    return {byte >> 4, byte & 15};
}

int divideUp(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

/// `kind` is "DC" or "AC".
const JpegHuffmanTable* findTable(std::span<const std::unique_ptr<JpegHuffmanTable>> tables, int slot,
                                  std::string_view kind)
{
    if (tables[slot])
        return tables[slot].get();
    while (!tables.empty() && !tables.back())
        tables = tables.first(tables.size() - 1);
    if (slot >= std::ssize(tables))
        FDebug::corruptedFile().raise("{0}: index ({1}) < m_number{0}Tables ({2})", kind, slot, tables.size());
    FDebug::corruptedFile().raise("{}: m_x (0) && m_d (0)", kind);
}

void checkMarkerIsSupported(int marker)
{
    if (marker < k_baselineFrame) {
        const wchar_t high = marker & 0xF0;
        FDebug::corruptedFile().raise("Invalid highMarker ({})", FString::toUtf8({&high, high ? 1u : 0u}));
    }
    const bool isKnown = marker == k_baselineFrame || marker == k_extendedFrame || marker == k_losslessFrame ||
                         marker == k_huffmanTables || marker >= k_firstRestart;
    if (!isKnown)
        FDebug::corruptedFile().raise("Unsupported compression ({})", marker & 0x0F);
}

} // namespace

FJpegDecompress::FJpegDecompress(BigEndianReader& reader)
    : m_reader(reader), m_quantization{k_luminanceTable, k_chrominanceTable}
{
}

PixelRecord FJpegDecompress::decode()
{
    for (int marker = readMarker(); marker != k_endOfImage; marker = readMarker()) {
        checkMarkerIsSupported(marker);
        const bool standsAlone = marker >= k_firstRestart && marker <= k_startOfImage;
        if (!standsAlone)
            readSegment(marker);
    }
    return convertPlanes();
}

int FJpegDecompress::readMarker()
{
    for (;;) {
        int byte = m_reader.readUChar();
        if (byte != k_markerMarker)
            FDebug::corruptedFile().raise("marker ({0}) == k_markerMarker || m_numberMDU ({1}) > m_currentMDU ({1})",
                                          byte, mcuCount());
        while (byte == k_markerMarker)
            byte = m_reader.readUChar();
        if (byte != 0)
            return byte;
    }
}

void FJpegDecompress::readSegment(int marker)
{
    // The length counts its own two bytes.
    const int length = m_reader.readUShort() - 2;
    FDebug::checkFile(length >= 0, "A segment is shorter than its length field");
    BigEndianReader segment(m_reader.readBytes(length));

    switch (marker) {
    case k_baselineFrame:
    case k_extendedFrame:
    case k_losslessFrame: return readFrameHeader(segment);
    case k_huffmanTables: return readHuffmanTables(segment);
    case k_quantizationTables: return readQuantizationTables(segment);
    case k_lineCount: return readLineCount(segment);
    case k_restartInterval:
        if (length != 2)
            FDebug::corruptedFile().raise("DRI: markerLength ({}) == 2", length);
        return;
    case k_startOfScan:
        readScanHeader(segment);
        allocatePlanes();
        return decodeScan();
    default: return; // Comments and application data are skipped.
    }
}

void FJpegDecompress::readFrameHeader(BigEndianReader& segment)
{
    FDebug::checkFile(m_components.empty(), "SOF: a second frame");
    if (const int precision = segment.readUChar(); precision != 8)
        FDebug::Failure().raise("SOF: m_dataPrecision ({}) != 8", precision);
    m_size.height = segment.readUShort();
    m_size.width = segment.readUShort();

    const int count = segment.readUChar();
    if (count != k_componentCount)
        FDebug::corruptedFile().raise("SOF: m_globalNumberComponents ({}) != 3", count);
    if (segment.remaining() != 3 * k_componentCount)
        FDebug::corruptedFile().raise("SOF: length ({}) == 1+2+2+1+ 3 * m_globalNumberComponents ({})", segment.size(),
                                      count);

    while (!segment.atEnd()) {
        const int id = segment.readUChar();
        const auto [across, down] = readNibbles(segment);
        const int slot = segment.readUChar();
        if (std::min(across, down) < 1 || std::max(across, down) > k_maxSamplingFactor)
            FDebug::corruptedFile().raise("SOF: sampling factors ({} x {}) within 1 to 4", across, down);
        FDebug::checkFile(slot < k_tableSlots, "SOF: no such quantization table");
        FDebug::checkFile(std::ranges::count(m_components, id, &Component::id) == 0, "SOF: a component twice");
        m_components.push_back({id, {across, down}, slot});
    }
}

void FJpegDecompress::readQuantizationTables(BigEndianReader& segment)
{
    while (!segment.atEnd()) {
        const auto [precision, slot] = readNibbles(segment);
        if (precision > 1)
            FDebug::corruptedFile().raise("DQT: precision ({}) <= 1", precision);
        JpegQuantization& table = m_quantization[slot].emplace();
        for (const int position : k_zigZag)
            table[position] = precision == 0 ? segment.readUChar() : segment.readUShort();
        if (table[0] == 0)
            table[0] = 16;
    }
}

void FJpegDecompress::readHuffmanTables(BigEndianReader& segment)
{
    while (!segment.atEnd()) {
        const auto [tableClass, slot] = readNibbles(segment);
        (tableClass == 0 ? m_dcTables : m_acTables)[slot] = std::make_unique<JpegHuffmanTable>(segment);
    }
}

void FJpegDecompress::readLineCount(BigEndianReader& segment)
{
    FDebug::checkFile(segment.size() == 2, "DNL: markerLength == 2");
    const int lines = segment.readUShort();
    FDebug::checkFile(m_planes.empty() || lines <= m_size.height, "DNL: more lines than were decoded");
    m_size.height = lines;
}

void FJpegDecompress::readScanHeader(BigEndianReader& segment)
{
    const int count = segment.readUChar();
    if (count > k_componentCount)
        FDebug::corruptedFile().raise("SOS: m_numberComponents ({}) <= k_maximumComponents && "
                                      "m_scan.m_numberComponents <= k_maximumSources",
                                      count);
    if (segment.remaining() != 2u * count + 3)
        FDebug::corruptedFile().raise("SOS: length ({}) == 1 + m_numberComponents ({}) * 2 + 3", segment.size(), count);
    if (m_size.isEmpty())
        FDebug::corruptedFile().raise("SOS: m_globalHeight ({}) > 0 && m_globalWidth ({}) > 0", m_size.height,
                                      m_size.width);
    if (count < k_componentCount)
        FDebug::corruptedFile().raise("IOB: m_outDU[index ({})] (NULL)", count);
    FDebug::checkFile(m_planes.empty(), "SOS: a second scan");

    std::vector<Component> unscanned = m_components;
    while (!unscanned.empty()) {
        const auto component = std::ranges::find(unscanned, segment.readUChar(), &Component::id);
        FDebug::checkFile(component != unscanned.end(), "SOS: no such component");
        const auto [dcSlot, acSlot] = readNibbles(segment);
        const auto& quantization = m_quantization[component->quantizationSlot];
        FDebug::checkFile(quantization.has_value(), "qmatrix (NULL)");

        m_planes.push_back(
            {component->blocks,
             {findTable(m_dcTables, dcSlot, "DC"), findTable(m_acTables, acSlot, "AC"), &*quantization}});
        unscanned.erase(component);
    }
}

void FJpegDecompress::allocatePlanes()
{
    const FSize luma = m_planes[0].blocks;
    const FSize chroma = m_planes[1].blocks;
    m_chromaFactor = luma.width / chroma.width;
    FDebug::checkFile(std::has_single_bit(static_cast<unsigned>(m_chromaFactor)) && m_planes[2].blocks == chroma &&
                          luma == FSize{chroma.width * m_chromaFactor, chroma.height * m_chromaFactor},
                      "Unsupported chroma subsampling");

    checkImageSize(m_size);
    m_mcus = {divideUp(m_size.width, luma.width * k_blockSide), divideUp(m_size.height, luma.height * k_blockSide)};
    for (Plane& plane : m_planes) {
        plane.pitch = m_mcus.width * plane.blocks.width * k_blockSide;
        plane.samples.resize(plane.pitch * m_mcus.height * plane.blocks.height * k_blockSide);
    }
}

void FJpegDecompress::decodeScan()
{
    JpegBitReader bits(BigEndianReader(m_reader).readBytes(m_reader.remaining()));
    for (int mcu = 0; mcu < mcuCount(); ++mcu) {
        const FPoint place{mcu % m_mcus.width, mcu / m_mcus.width};
        for (auto& [blocks, decoder, samples, pitch] : m_planes) {
            for (int y = place.y * blocks.height; y < (place.y + 1) * blocks.height; ++y) {
                for (int x = place.x * blocks.width; x < (place.x + 1) * blocks.width; ++x)
                    decoder.decodeBlock(bits, &samples[(y * pitch + x) * k_blockSide], pitch);
            }
        }
    }
    m_reader.skip(bits.bytesUsed());
}

PixelRecord FJpegDecompress::convertPlanes() const
{
    FDebug::checkFile(!m_planes.empty(), "m_yOut (NULL)");
    PixelRecord image = PixelRecord::allocate(m_size);
    const YuvPlanes planes{.size = m_size,
                           .y = m_planes[0].samples.data(),
                           .u = m_planes[1].samples.data(),
                           .v = m_planes[2].samples.data(),
                           .yPitch = static_cast<int>(m_planes[0].pitch),
                           .chromaPitch = static_cast<int>(m_planes[1].pitch),
                           .factor = m_chromaFactor};
    convertYuvToBgraFromTop(planes, YuvRange::k_full, image.pixels.data(), image.pitch);
    return image;
}
