#pragma once

#include "framework/graphics/FRenderer.h"
#include "framework/media/FPixmap.h"
#include "framework/ui/widgets/FAssetUse.h"
#include "framework/ui/widgets/FWidget.h"

/// What becomes of an image widget's size when it is given a picture.
enum class ImageFit { k_keepSize, k_takePictureSize };

/// Shows a picture, stretched over its rectangle and tinted with its colour. The pointer falls through its clear
/// pixels. The picture stays loaded while the widget is visible.
class FImage : public FWidget {
public:
    FImage() = default;
    /// Takes the size of the picture.
    explicit FImage(FHandle<FPixmap> image) { setImage(std::move(image), ImageFit::k_takePictureSize); }

    const FHandle<FPixmap>& getImage() const { return m_image.handle(); }
    void setImage(FHandle<FPixmap> image, ImageFit fit = ImageFit::k_keepSize);
    /// A picture whose pixels decide hits in place of those shown.
    void setMask(const FHandle<FPixmap>& mask);
    /// The least alpha that a pixel needs to be hit. With 0 the whole rectangle is.
    void setAlphaThreshold(int alpha);
    void setFlip(Flip flip);
    void setBlendMode(BlendMode mode);

    void doSetVisible(bool visible) override;
    bool hitTest(FPoint point) const override;
    void draw(FRenderer& renderer) override;
    void load(FBankReader& reader) override;
    std::string describe() const override;

private:
    bool hitsPixel(FPixmap& pixels, FPoint local) const;
    /// The pixel of the unturned picture that is drawn under that one of the parent, turned about the picture's pivot.
    FPoint unturnedPixel(FPoint point) const;

    FAssetUse<FPixmap> m_image;
    FAssetUse<FPixmap> m_mask;
    BlendMode m_blendMode = BlendMode::k_alpha;
    Flip m_flip = Flip::k_none;
    int m_alphaThreshold = k_hitAlpha;
};
