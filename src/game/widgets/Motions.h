#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

/// The effects of a script, made as they are needed and dropped together. Nobody is told when one ends: the script's
/// Timeline knows how long they take.
class Motions {
public:
    explicit Motions(FWidgetContainer& owner) : m_owner(owner) {}

    void fadeTo(const FHandle<FWidget>& widget, int alpha, const FTiming& timing);
    /// Shows the widget, from clear.
    void fadeIn(const FHandle<FWidget>& widget, const FTiming& timing);
    void fadeOut(const FHandle<FWidget>& widget, const FTiming& timing) { fadeTo(widget, 0, timing); }
    void moveTo(const FHandle<FWidget>& widget, FPoint topLeft, const FTiming& timing);
    void resizeTo(const FHandle<FWidget>& widget, const FRect& rect, const FTiming& timing);
    void rotateTo(const FHandle<FWidget>& widget, float degrees, const FTiming& timing);
    /// Scales the container's content about its pivot.
    void zoom(const FHandle<FWidgetContainer>& container, float from, float to, const FTiming& timing);
    /// Shows the image, and plays the frames in it.
    void play(FImage& image, const FHandle<FAsset>& frames, const FFrameRange& range);

    template <class Effect, class... Args>
    Effect& make(Args&&... args)
    {
        const auto effect = m_owner.makeEffect<Effect>(std::forward<Args>(args)...);
        m_effects.push_back(effect);
        return *effect;
    }

    /// Leaves the widgets as they are.
    void stop();

private:
    FWidgetContainer& m_owner;
    std::vector<FHandle<FEffect>> m_effects;
};
