#pragma once

#include "framework/files/ByteReader.h"
#include "framework/media/FAsset.h"
#include "framework/media/PixelRecord.h"

#include <functional>
#include <optional>

class FMaterial;

/// The least alpha of a pixel that the pointer hits, unless a widget asks for another.
inline constexpr int k_hitAlpha = 32;

/// A buffer that `FPixmap::readPixels` copies into: bottom row first, with no padding between rows.
struct PixelTarget {
    std::span<std::uint8_t> bytes;
    FSize size;
    PixelFormatId format = k_pixelBgra32;
};

/// The picture asset. A pixmap may show another's pixels (its source) in place of its own: reads go to the end of
/// that chain, the root, and a change first takes a private copy. All but the noted reads load the pixmap.
class FPixmap : public FAsset {
public:
    FPixmap() = default;
    /// Loads a ".png", ".jpg" or ".j32" file, at once unless the flags put that off. Any other is a failure.
    explicit FPixmap(FFileHandle file, unsigned flags = 0);
    explicit FPixmap(PixelRecord record) { setPixels(std::move(record)); }

    /// Reads the pixmap's part of a screen file's asset record.
    void readDescription(BigEndianReader& reader);

    void setPixels(PixelRecord record);
    /// For pixels set as they were decoded from what the pixmap has no file of, such as a frame of a video: like
    /// those of a file, they may be let go once their texture is made, and `decode` gives the same pixels again.
    void decodesAgainBy(std::function<PixelRecord()> decode);
    /// For a record that holds only a part of the picture.
    void setTrimmedPixels(PixelRecord record, const TrimRecord& trim);
    /// Shows another pixmap, or nothing, from now on.
    void setSourcePixmap(FHandle<FPixmap> source);
    void copyFrom(const FHandle<FPixmap>& other);
    void freePixels();

    /// Valid until a pixmap of the chain is given another source.
    FPixmap& rootPixmap();
    /// Decodes the root's pixels again if they were let go. While they are read, the root's mutex keeps the graphics
    /// from letting them go meanwhile.
    const PixelRecord& pixelData();
    /// The root's record with its size, stored part, format, scale and pivot, but perhaps without its pixels: they
    /// may have been let go since its texture was made.
    const PixelRecord& pixelLayout() { return rootPixmap().m_record; }
    /// These two leave a PNG file that is not decoded yet as it is, and read its header and trim record instead: a
    /// widget can take its size before its pixels are decoded with others. Damaged pixels fail only when decoded.
    bool hasPixels();
    FSize getSize();
    float getScale() { return pixelLayout().scale; }
    FPointF getPivot() { return pixelLayout().pivot; }
    /// `y` counts from the bottom row. Transparent outside the stored part.
    FColor getPixel(int x, int y);
    /// Whether the pixel's alpha is at least `alpha`. For `k_hitAlpha`, a picture whose hits are tested against its
    /// alpha keeps the answer when it lets its pixels go.
    bool reachesAlpha(int x, int y, int alpha);

    /// For the graphics, once they have made the root's texture: a picture that is as its file decodes then needs its
    /// pixels only to be read back, which is rare. It lets them go, and keeps which reach `k_hitAlpha` if it is
    /// hit-tested; a read decodes them again, and the texture stays.
    void letPixelsGo();
    bool havePixelsGone() { return rootPixmap().m_pixelsGone; }

    /// These three load nothing.
    const PixelRecord& rootPixelRecord() const { return root().m_record; }
    /// Whether widgets test pointer hits against the pixels' alpha.
    bool isPixelHitTest() const { return root().m_pixelHitTest; }
    void setPixelHitTest(bool enabled) { m_pixelHitTest = enabled; }

    /// The pivot outlasts an unload.
    void setPivot(int x, int y);
    void setScale(float scale);

    /// The texture made from the root's pixels. It is let go whenever they change or are freed, so one that is
    /// here is never stale.
    const FHandle<FMaterial>& material() { return rootPixmap().m_material; }
    void setMaterial(FHandle<FMaterial> material) { rootPixmap().m_material = std::move(material); }

    /// Copies `area`, given from the picture's top-left corner, to `position`, given from the target's bottom-left.
    void readPixels(const PixelTarget& target, const FRect& area, FPoint position = {});
    void maskedCopy(FPixmap& other, std::uint8_t key) { changePixels().maskedCopy(other.pixelData(), key); }
    void copyAlpha(FPixmap& alpha) { changePixels().copyAlpha(alpha.pixelData()); }

protected:
    FAssetLoaderInterface* chooseLoader() override;
    void releaseData() override { freePixels(); }

private:
    const FPixmap& root() const { return m_sourcePixmap ? m_sourcePixmap->root() : *this; }
    PixelRecord& ownRecord();
    PixelRecord& changePixels();
    /// Nothing for a pixmap that is decoded, or is not a PNG file.
    std::optional<FSize> sizeBeforeDecoding();

    void decodeAgain();

    PixelRecord m_record;
    /// While the pixels of a hit-tested picture are let go, a bit for each stored pixel, rows as in the record and
    /// each begun on a byte of its own: whether its alpha reaches `k_hitAlpha`.
    Bytes m_hits;
    bool m_pixelsGone = false;
    /// The pixels are those that the file decodes to, or `m_decodedBy` gives, unchanged since.
    bool m_asDecoded = false;
    std::function<PixelRecord()> m_decodedBy;
    std::optional<FPointF> m_chosenPivot;
    FHandle<FMaterial> m_material;
    FHandle<FPixmap> m_sourcePixmap;
    FFileHandle m_sizedFile; ///< The file that `m_sizeBeforeDecoding` was read from.
    FSize m_sizeBeforeDecoding;
    bool m_pixelHitTest = false;
};
