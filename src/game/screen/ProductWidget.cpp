#include "game/screen/ProductWidget.h"

#include "bindings/Bank011Binding.h"
#include "framework/audio/FSample.h"
#include "framework/core/FDebug.h"
#include "framework/core/FString.h"
#include "framework/files/FFileModule.h"
#include "framework/media/FFont.h"
#include "framework/media/PixelRecord.h"
#include "game/app/MediaFile.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/model/GameLog.h"
#include "game/screen/DialogueBox.h"
#include "game/widgets/Timeline.h"

namespace {

constexpr FSize k_nominalSize{180, 150};
constexpr int k_stillMs = 5000;
constexpr int k_coverFadeMs = 1200;
constexpr int k_flourishMs = 1500;
/// The band under the merchandise, in the pictures' own 288 by 240: left, top, right and bottom.
constexpr int k_captionBand[] = {6, 169, 282, 240};
constexpr FSize k_pictureSize{288, 240};
/// The night blue of the show's panels, nearly opaque, under a caption that rises out of its band.
constexpr FColor k_plateColor = FColor::rgba(0x0B, 0x3C, 0x4F, 235);

/// Null when the product has no such file, or when the decoders refuse it: a patch may bring a product file that
/// cannot be decoded, and the show goes on without it.
template <class Asset, class... Options>
FHandle<Asset> loadMedia(const Product& product, std::string_view extension, Options... options)
{
    return product.id ? openMediaFile<Asset>(product.mediaFile(extension), options...) : nullptr;
}

/// A product may come with an animation in a format that nothing here plays. It is then shown by its picture, and
/// a film beside the animation is not its own.
bool hasForeignAnimation(const Product& product)
{
    return product.id && service<FFileModule>().findFile(product.mediaFile(".swf"));
}

/// A product's sound is heard once: a loop in its file would keep the presentation waiting for an end.
FHandle<FSample> loadSound(const Product& product)
{
    FHandle<FSample> sound = loadMedia<FSample>(product, ".vorbis");
    if (sound)
        sound->setPlaysOnce(true);
    return sound;
}

/// Stands in for a picture that cannot be decoded; the caption still names the product.
FHandle<FPixmap> makePlainCard()
{
    PixelRecord card = PixelRecord::allocate(k_pictureSize);
    // The deep blue of the show's panels, on which the white caption reads.
    const std::uint8_t bgra[] = {0x52, 0x3A, 0x1F, 0xFF};
    for (std::size_t at = 0; at + 4 <= card.pixels.size(); at += 4)
        std::copy(std::begin(bgra), std::end(bgra), card.pixels.begin() + at);
    return makeHandle<FPixmap>(std::move(card));
}

} // namespace

ProductWidget::ProductWidget(const Bank011Binding& bank, FHandle<DialogueBox> dialogueBox, FHandle<FPixmap> cover)
    : m_dialogueBox(std::move(dialogueBox)),
      m_stillTimer(makeEffect<Timeline>(*this)),
      m_flourishFrames(bank.m_flourishFrames),
      m_flourishSound(bank.m_flourishSound),
      m_descriptionFonts(bank.m_descriptionFonts.begin(), bank.m_descriptionFonts.end()),
      m_captionFonts(bank.m_captionFonts.begin(), bank.m_captionFonts.end())
{
    if (!cover)
        cover = bank.m_productCover;
    m_cover->setImage(std::move(cover));
    m_flourish->setVisible(false);
    m_captionPlate->setColor(k_plateColor);
    m_captionPlate->setVisible(false);
    m_captionPlate->setIgnoreInput(true);
    m_caption->setVisible(false);
    m_caption->setHorizontalAlignment(HorizontalAlignment::k_center);
    m_caption->setVerticalAlignment(VerticalAlignment::k_middle);
    m_caption->enableWordWrap();
    m_flourishAnimation->setCompletionListener([this] { m_flourish->setVisible(false); });
    for (const FHandle<FImage>& image : {m_picture, m_cover, m_flourish})
        image->setIgnoreInput(true);
    m_caption->setIgnoreInput(true);
    setCatchAllInput(true);
    setSize(k_nominalSize);
}

ProductWidget::~ProductWidget()
{
    if (m_fontsHeld)
        forEachFont(&FAsset::releaseLoad);
}

void ProductWidget::forEachFont(void (FAsset::*step)())
{
    for (const auto* fonts : {&m_descriptionFonts, &m_captionFonts})
        for (const FHandle<FFont>& font : *fonts)
            (*font.*step)();
}

void ProductWidget::onResized()
{
    for (const FHandle<FImage>& image : {m_picture, m_cover, m_flourish})
        image->doSetRect(FRect::at({}, getSize()));
    const FSize size = getSize();
    const auto across = [&](int x) { return x * size.width / k_pictureSize.width; };
    const auto down = [&](int y) { return y * size.height / k_pictureSize.height; };
    const auto [left, top, right, bottom] = k_captionBand;
    m_band = {across(left), down(top), across(right), down(bottom)};
    m_caption->doSetRect(m_band);
    fitCaption();
}

void ProductWidget::fitCaption()
{
    // Where the label was last shown, sized and given its text: a label lays its text out only while it is shown.
    callOnOwnerThread([this, description = m_captionText, name = m_product ? m_product->name : L""] {
        if (m_captionFonts.empty() || description.empty() || !m_caption->isVisible())
            return;
        // The label lets go of each font that does not fit as it tries the next, and one let go by every holder is
        // decoded again at its next try: held here, each is decoded once for as long as the card lasts.
        if (!std::exchange(m_fontsHeld, true))
            forEachFont(&FAsset::holdLoad);
        // A word that a line cannot hold is cut at a letter: such a caption is taken only where no other fits.
        bool wholeWords = true;
        const auto fits = [&] {
            const FSize extent = m_caption->getTextExtent();
            if (extent.width > m_caption->getWidth() || extent.height > m_caption->getHeight())
                return false;
            if (!wholeWords)
                return true;
            const FHandle<FFont>& font = m_caption->getFont();
            const std::wstring_view shown = textOf(m_caption->getText());
            return std::ranges::all_of(FString::split(shown, L' '), [&](std::wstring_view word) {
                return font->layoutLines(word, {m_caption->getWidth()}).size() == 1;
            });
        };
        const auto fitsIn = [&](const FRect& room, const std::wstring& text, const std::vector<FHandle<FFont>>& fonts) {
            m_caption->doSetRect(room);
            m_caption->setText(text);
            for (const FHandle<FFont>& font : fonts) {
                m_caption->setFont(font);
                if (fits())
                    return true;
            }
            return false;
        };
        const FSize size = getSize();
        for (const bool whole : {true, false}) {
            wholeWords = whole;
            // Every card names its product: in the band, in full where it has room in a type that reads, else by
            // its name alone.
            m_captionPlate->setVisible(false);
            if (fitsIn(m_band, description, m_descriptionFonts) || fitsIn(m_band, name, m_captionFonts))
                return;
            // On a small card the name rises out of the band, over the foot of the picture, on a plate of its own:
            // as little of the picture as may be is covered.
            for (const int highest : {size.height / 2, size.height / 3, 0}) {
                if (!fitsIn({m_band.left, highest, m_band.right, m_band.bottom}, name, m_captionFonts))
                    continue;
                const int top = std::min(m_band.top, m_band.bottom - m_caption->getTextExtent().height - 2);
                m_caption->doSetRect({m_band.left, top, m_band.right, m_band.bottom});
                m_captionPlate->doSetRect({0, std::max(0, top - 1), size.width, size.height});
                m_captionPlate->setVisible(true);
                return;
            }
        }
        // Not even the name fits the whole card: it says nothing rather than spill over its edges.
        m_caption->doSetRect(m_band);
        m_caption->setText(nullptr);
    });
}

void ProductWidget::setProduct(ProductRef product)
{
    stopMedia();
    m_product = std::move(product);
    m_productPicture = nullptr;
    loadVideo();
    loadAudio();
    m_uncovered = false;
    m_caption->setVisible(false);
    m_captionPlate->setVisible(false);
    m_captionText = m_product->id ? m_product->description(getApplication().onlineParams().language) : L"";
    m_caption->setText(nullptr);
    setPointerCursor(nullptr);
    m_coverFade->stop();
    m_cover->setAlpha(255);
    m_cover->setVisible(true);
}

void ProductWidget::loadVideo()
{
    m_video = hasForeignAnimation(*m_product) ? nullptr : loadMedia<FVideoAsset>(*m_product, ".theora");
}

void ProductWidget::loadAudio()
{
    m_sound = loadSound(*m_product);
}

void ProductWidget::setVideo(FHandle<FVideoAsset> video)
{
    m_video = std::move(video);
}

bool ProductWidget::isClickable() const
{
    return m_product && m_product->isClickable && getApplication().onlineParams().allowsClickableAds;
}

bool ProductWidget::hasAdvertisement() const
{
    return m_product && m_product->hasWebLink() && getApplication().onlineParams().allowsClickableAds;
}

const FHandle<FPixmap>& ProductWidget::loadImage()
{
    if (m_productPicture)
        return m_productPicture;
    for (const std::string_view extension : k_productPictureExtensions) {
        if (!service<FFileModule>().findFile(m_product->mediaFile(extension)))
            continue;
        m_productPicture = loadMedia<FPixmap>(*m_product, extension, FAsset::k_loadOnUse);
        if (!m_productPicture)
            m_productPicture = makePlainCard();
        return m_productPicture;
    }
    FDebug::Failure().raise("Missing image file for product id: {}", m_product->id);
}

void ProductWidget::uncover()
{
    m_uncovered = true;
    m_caption->setVisible(m_product->id != 0);
    fitCaption();
    if (isClickable())
        setPointerCursor(getApplication().cursor(CursorType::k_hand));
}

void ProductWidget::showProduct()
{
    if (m_product->id == 0 && !m_productPicture)
        return;
    gameLog.write("Showing product: {}", m_product->id);
    const FHandle<FPixmap> picture = loadImage();
    uncover();
    m_videoPlayer->clear();
    m_picture->setImage(picture);
    m_cover->setVisible(false);
}

void ProductWidget::present(FCallback done)
{
    stopMedia();
    m_onDone = std::move(done);
    if (m_video)
        playVideo();
    else
        showProduct();
    speakDescription();
    if (m_sound)
        playAudio();
    if (!m_video && !m_sound) {
        m_pending.video = true; // The picture's time on show, which the description does not shorten or stretch.
        m_stillTimer->after(k_stillMs, [this] { finishPresentation(); });
    }
    if (hasAdvertisement())
        playFlourish();
}

void ProductWidget::playLive()
{
    stopMedia();
    if (!m_video)
        return showProduct();
    playVideo();
}

void ProductWidget::playVideo()
{
    uncover();
    m_pending.video = true;
    m_coverFade->fadeTo(0, {k_coverFadeMs});
    m_videoPlayer->setSource(m_video);
    m_videoPlayer->attachTo(m_picture);
    m_videoPlayer->setCompletionListener(whenDone(&Pending::video, "video", "onVideoDone"));
    m_videoPlayer->play();
}

void ProductWidget::fadeOutMusicUnlessItHasSound(int milliseconds) const
{
    if (!hasSound())
        getApplication().sound().fadeOutMusic(milliseconds);
}

void ProductWidget::playAudio()
{
    m_pending.sound = true;
    m_ducking = true;
    GameSound& sound = getApplication().sound();
    sound.setDucked(true);
    sound.playProductSound(m_sound);
    sound.setProductSoundEndHandler(whenDone(&Pending::sound, "audio", "onAudioDone"));
}

void ProductWidget::speakDescription()
{
    m_pending.description = true;
    VLVOOnlineUserInterface& application = getApplication();
    m_dialogueBox->setProductTextHandler(whenDone(&Pending::description, "text", "onSpeechDone"));
    m_dialogueBox->showProductText(makeText(m_product->description(application.onlineParams().language)),
                                   {.skippable = false});
    application.sound().playSpeech(loadMedia<FSample>(*m_product, ".speex"));
}

void ProductWidget::playFlourish()
{
    m_flourishAnimation->attachTo(*m_flourish, m_flourishFrames);
    m_flourish->setVisible(true);
    m_flourishAnimation->play({.ms = k_flourishMs});
    getApplication().sound().playSoundEffect(m_flourishSound);
}

FCallback ProductWidget::whenDone(bool Pending::*part, const char* name, const char* handler)
{
    return queued([part, name, handler, this, presentation = m_presentation] {
        if (presentation != m_presentation)
            return;
        gameLog.write("{} done", name);
        m_pending.*part = false;
        if (m_pending.video || m_pending.sound || m_pending.description)
            return;
        gameLog.write("calling handler - {}", handler);
        finishPresentation();
    });
}

void ProductWidget::finishPresentation()
{
    const FCallback done = m_onDone;
    stopMedia();
    if (m_video)
        showProduct();
    done();
}

void ProductWidget::stopMedia()
{
    ++m_presentation;
    m_onDone = {};
    m_pending = {};
    m_stillTimer->clear();
    m_videoPlayer->stop();
    if (std::exchange(m_ducking, false)) {
        GameSound& sound = getApplication().sound();
        sound.playProductSound({});
        sound.setDucked(false);
    }
}

void ProductWidget::releaseMedia()
{
    stopMedia();
    m_videoPlayer->clear();
    m_product = {};
    m_productPicture = nullptr;
    m_video = nullptr;
    m_sound = nullptr;
    // A click that has not been served yet has no product left to show the advertisement of.
    m_adClicked = false;
}

void ProductWidget::onPointerDown(const FPointerEvent& event)
{
    VLVOOnlineUserInterface& application = getApplication();
    if (application.isPaused())
        return;
    const bool mediaPlaying = m_video ? m_pending.video : m_pending.sound;
    if (m_uncovered && isClickable()) {
        gameLog.write("Ad clicked");
        m_adClicked = true;
        application.adLog().recordAdClick(m_product->id);
        application.requestScreenUpdate();
    } else if (m_skippable && mediaPlaying) {
        finishPresentation();
    } else {
        FWidgetContainer::onPointerDown(event);
    }
}
