#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"
#include "game/model/products/Product.h"

class Bank011Binding;
class DialogueBox;
class Timeline;

/// Shows one product: a cover at first, and then its picture or its film, with its description written in the band at
/// the foot of the picture, so that it can be read while the player prices it. It is 180 by 150 until it is given
/// another size; the pictures are all of that shape.
class ProductWidget final : public FWidgetContainer {
public:
    /// Descriptions are given in that dialogue box. Without a cover of its own it has the show's.
    ProductWidget(const Bank011Binding& bank, FHandle<DialogueBox> dialogueBox, FHandle<FPixmap> cover = {});
    ~ProductWidget() override;

    /// Covered. A cash prize has no media, and stays so.
    void setProduct(ProductRef product);
    const ProductRef& product() const { return m_product; }
    bool hasSound() const { return m_sound != nullptr; }
    /// The music fades out over that time, unless this product has a sound of its own, under which it plays on.
    void fadeOutMusicUnlessItHasSound(int milliseconds) const;
    /// For a game that brings media of its own: a sound in place of the product's.
    void setSpeech(FHandle<FSample> sound) { m_sound = std::move(sound); }
    void setVideo(FHandle<FVideoAsset> video);
    /// Shown in place of the product's own picture, and for a cash prize in place of nothing, until the next product.
    void setPicture(FHandle<FPixmap> picture) { m_productPicture = std::move(picture); }

    /// Uncovers the still picture, and says nothing.
    void showProduct();
    /// The whole presentation: picture or film, description, sound, and a sparkle if it has an advertisement.
    /// `done` runs once, on the application thread, when all have ended; for a silent picture, after five seconds.
    void present(FCallback done);
    /// Its film from the start, or its picture, while something else is said: no description, no sound of its own.
    void playLive();
    /// Breaks a presentation off. Its `done` never runs.
    void stopMedia();
    /// Breaks off and lets go of the product with its picture, film and sound, until it is given another.
    void releaseMedia();
    /// The image over the picture that the presentation's sparkle plays on; it lasts as long as the widget.
    FHandle<FImage> getFrame() const { return m_flourish; }
    /// Whether a press may end the film or the sound. It may at first.
    void setSkippable(bool skippable) { m_skippable = skippable; }

    /// Whether it has a web link, and the portal allows those.
    bool hasAdvertisement() const;
    /// Whether its advertisement has been clicked since this was last asked.
    bool takeAdClick() { return std::exchange(m_adClicked, false); }

    void onPointerDown(const FPointerEvent& event) override;

private:
    /// What a presentation still waits for.
    struct Pending {
        bool video = false;
        bool sound = false;
        bool description = false;
    };

    void onResized() override;
    /// The description, in the largest font that fits the band; on a smaller card, the product's name, in the band or
    /// on a plate that rises from it.
    void fitCaption();
    /// Runs `step` on every font that the caption may take.
    void forEachFont(void (FAsset::*step)());

    bool isClickable() const;
    /// None for a product whose animation nothing here plays.
    void loadVideo();
    void loadAudio();
    const FHandle<FPixmap>& loadImage();
    void uncover();
    void playVideo();
    void playAudio();
    void speakDescription();
    void playFlourish();
    /// A callback that ticks a part off, unless another presentation has begun by then; `handler` names the last
    /// part's end in the log.
    FCallback whenDone(bool Pending::*part, const char* name, const char* handler);
    void finishPresentation();

    FHandle<DialogueBox> m_dialogueBox;
    FHandle<FImage> m_picture = makeChild<FImage>();
    FHandle<FRectangle> m_captionPlate = makeChild<FRectangle>();
    FHandle<FLabel> m_caption = makeChild<FLabel>();
    FHandle<FImage> m_cover = makeChild<FImage>();
    FHandle<FImage> m_flourish = makeChild<FImage>();
    FHandle<FFadeEffect> m_coverFade = makeEffect<FFadeEffect>(m_cover);
    FHandle<FrameAnimator> m_videoPlayer = makeEffect<FrameAnimator>();
    FHandle<FFrameAnimation> m_flourishAnimation = makeEffect<FFrameAnimation>();
    FHandle<Timeline> m_stillTimer;
    FHandle<FVideoAsset> m_flourishFrames;
    FHandle<FSample> m_flourishSound;
    std::vector<FHandle<FFont>> m_descriptionFonts;
    std::vector<FHandle<FFont>> m_captionFonts;

    ProductRef m_product;
    std::wstring m_captionText;
    /// Where the caption stands: the band at the foot of the picture.
    FRect m_band;
    FHandle<FPixmap> m_productPicture;
    FHandle<FVideoAsset> m_video;
    FHandle<FSample> m_sound;

    Pending m_pending;
    FCallback m_onDone;
    int m_presentation = 0;
    bool m_uncovered = false;
    bool m_ducking = false;
    bool m_skippable = true;
    bool m_adClicked = false;
    /// Whether the fonts are held loaded: from the first caption fitted until the card goes.
    bool m_fontsHeld = false;
};
