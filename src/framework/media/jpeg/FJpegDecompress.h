#pragma once

#include "framework/media/PixelRecord.h"
#include "framework/media/jpeg/JpegBlock.h"

#include <memory>
#include <optional>

/// Decodes one baseline JPEG image (ITU-T T.81): 8 bits, three components in one scan, chroma subsampled by 1, 2 or
/// 4 both ways. Progressive and gray images, and those with restart markers, are refused.
///
/// The segments are read in turn. The scan fills three planes, padded to whole MCUs so that no block needs clipping,
/// and the end marker turns them into pixels.
class FJpegDecompress final {
public:
    explicit FJpegDecompress(BigEndianReader& reader);

    /// Leaves the reader just after the end marker.
    PixelRecord decode();

private:
    static constexpr int k_componentCount = 3;
    static constexpr int k_tableSlots = 16;
    using HuffmanTables = std::array<std::unique_ptr<JpegHuffmanTable>, k_tableSlots>;

    struct Component {
        int id = 0;
        FSize blocks; ///< In one MCU.
        int quantizationSlot = 0;
    };

    struct Plane {
        FSize blocks;
        JpegBlockDecoder decoder;
        Bytes samples;
        std::size_t pitch = 0;
    };

    int readMarker();
    void readSegment(int marker);
    void readFrameHeader(BigEndianReader& segment);
    void readQuantizationTables(BigEndianReader& segment);
    void readHuffmanTables(BigEndianReader& segment);
    void readLineCount(BigEndianReader& segment);
    void readScanHeader(BigEndianReader& segment);
    void allocatePlanes();
    void decodeScan();
    PixelRecord convertPlanes() const;
    int mcuCount() const { return m_mcus.width * m_mcus.height; }

    BigEndianReader& m_reader;
    std::array<std::optional<JpegQuantization>, k_tableSlots> m_quantization;
    HuffmanTables m_dcTables;
    HuffmanTables m_acTables;

    FSize m_size;
    std::vector<Component> m_components;
    std::vector<Plane> m_planes; ///< Luma first. Empty until the scan.
    FSize m_mcus;
    int m_chromaFactor = 1;
};
