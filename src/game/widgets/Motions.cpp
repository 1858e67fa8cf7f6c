#include "game/widgets/Motions.h"

void Motions::fadeTo(const FHandle<FWidget>& widget, int alpha, const FTiming& timing)
{
    make<FFadeEffect>(widget).fadeTo(alpha, timing);
}

void Motions::fadeIn(const FHandle<FWidget>& widget, const FTiming& timing)
{
    widget->setAlpha(0);
    widget->setVisible(true);
    fadeTo(widget, 255, timing);
}

void Motions::moveTo(const FHandle<FWidget>& widget, FPoint topLeft, const FTiming& timing)
{
    make<FMoveEffect>(widget).moveTo(topLeft, timing);
}

void Motions::resizeTo(const FHandle<FWidget>& widget, const FRect& rect, const FTiming& timing)
{
    make<FRectEffect>(widget).animateRect(rect, timing);
}

void Motions::rotateTo(const FHandle<FWidget>& widget, float degrees, const FTiming& timing)
{
    make<FRotateEffect>(widget).rotateTo(degrees, timing);
}

void Motions::zoom(const FHandle<FWidgetContainer>& container, float from, float to, const FTiming& timing)
{
    container->setScale(from);
    auto& zoom = make<FZoomEffect>();
    zoom.setContainerTarget(container);
    zoom.zoom(from, to, timing);
}

void Motions::play(FImage& image, const FHandle<FAsset>& frames, const FFrameRange& range)
{
    frames->ensureLoaded();
    auto& animation = make<FFrameAnimation>();
    animation.attachTo(image, frames);
    animation.play(range);
    image.setVisible(true);
}

void Motions::stop()
{
    for (const auto& effect : std::exchange(m_effects, {})) {
        effect->stop();
        m_owner.untrackChild(effect);
    }
}
