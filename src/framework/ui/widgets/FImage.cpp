#include "framework/ui/widgets/FImage.h"

#include "framework/ui/screen/FBankReader.h"
#include "framework/ui/widgets/PixelMath.h"

void FImage::setImage(FHandle<FPixmap> image, ImageFit fit)
{
    callOnOwnerThread([this, fit, image = std::move(image)] {
        m_image.reset(image);
        if (fit == ImageFit::k_takePictureSize && image && image->hasPixels())
            setSize(image->getSize());
    });
}

void FImage::setMask(const FHandle<FPixmap>& mask)
{
    callOnOwnerThread([=, this] { m_mask.reset(mask); });
}

void FImage::setAlphaThreshold(int alpha)
{
    callOnOwnerThread([=, this] { m_alphaThreshold = alpha; });
}

void FImage::setFlip(Flip flip)
{
    callOnOwnerThread([=, this] { m_flip = flip; });
}

void FImage::setBlendMode(BlendMode mode)
{
    callOnOwnerThread([=, this] { m_blendMode = mode; });
}

void FImage::doSetVisible(bool visible)
{
    m_image.setShown(visible);
    FWidget::doSetVisible(visible);
}

bool FImage::hitTest(FPoint point) const
{
    if (getRotation() != 0)
        point = unturnedPixel(point);
    if (!FWidget::hitTest(point))
        return false;
    if (m_alphaThreshold == 0)
        return true;
    if (!m_image || !m_image->hasPixels())
        return false;
    return hitsPixel(*(m_mask ? m_mask : m_image).handle(), point - getPosition());
}

FPoint FImage::unturnedPixel(FPoint point) const
{
    const FRect rect = getRect();
    FPointF pivot{static_cast<float>(rect.width()) / 2, static_cast<float>(rect.height()) / 2};
    if (const FHandle<FPixmap>& image = getImage(); image && image->isReady() && !image->getSize().isEmpty()) {
        const FSize size = image->getSize();
        const FPointF own = image->getPivot();
        pivot = {own.x * static_cast<float>(rect.width()) / static_cast<float>(size.width),
                 own.y * static_cast<float>(rect.height()) / static_cast<float>(size.height)};
    }
    const auto [across, down] =
        turnArm(point.x + 0.5 - rect.left - pivot.x, point.y + 0.5 - rect.top - pivot.y, getRotation());
    return {truncateToPixel(std::floor(rect.left + pivot.x + across)),
            truncateToPixel(std::floor(rect.top + pivot.y + down))};
}

bool FImage::hitsPixel(FPixmap& pixels, FPoint local) const
{
    if (!pixels.isPixelHitTest())
        return true;
    if (m_flip == Flip::k_horizontal || m_flip == Flip::k_both)
        local.x = getWidth() - local.x - 1;
    if (m_flip == Flip::k_vertical || m_flip == Flip::k_both)
        local.y = getHeight() - local.y - 1;

    const FSize size = pixels.getSize();
    const auto column = static_cast<int>(std::int64_t{size.width} * local.x / getWidth());
    const auto row = static_cast<int>(std::int64_t{size.height} * local.y / getHeight());
    return pixels.reachesAlpha(column, size.height - 1 - row, m_alphaThreshold);
}

void FImage::draw(FRenderer& renderer)
{
    drawUnderlay(renderer);
    renderer.setBlendMode(m_blendMode);
    renderer.drawImageIn(getImage(), getRect(), getColor(), m_flip, getRotation());
    // Only images choose a mode, so one that glows must not leave it to the text that follows.
    renderer.setBlendMode(BlendMode::k_alpha);
}

void FImage::load(FBankReader& reader)
{
    FWidget::load(reader);
    setImage(reader.readPicture());
}

std::string FImage::describe() const
{
    return fmt::format("{} | {}", getRotation(), FWidget::describe());
}
