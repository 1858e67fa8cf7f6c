#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

class Bank011Binding;
class Timeline;

/// An amount of money in large pictures, which pop in one after another. It is hidden until it is started.
class AmountCounter final : public FWidgetContainer {
public:
    struct Look {
        FHandle<FVideoAsset> digits; ///< Frame n shows the digit n.
        FHandle<FPixmap> currency;
        FHandle<FPixmap> separator;
    };

    /// A negative amount shows nothing.
    AmountCounter(const Look& look, int amount, float scale = 1);
    /// In the show's gilded figures.
    AmountCounter(const Bank011Binding& bank, int amount, float scale = 1);

    /// Lays the amount out anew, centred where a new counter stands, and hides it; a start or a hold under way is
    /// dropped. The constructor builds it.
    void build();
    /// `done` runs on the application thread, `holdMs` after the last pop. Starting again starts from the first.
    void start(FCallback done = {}, int holdMs = 0);
    /// The same, so long from now; until then it stays hidden.
    void startAfter(int delayMs, FCallback done = {}, int holdMs = 0);
    /// The last glyph pops first from now on.
    void popFromTheRight();
    void fadeOut(int ms, int fromAlpha = 255);

private:
    void onBuild() override { bringToFront(); }

    void buildDigits();
    void fitToDigits();

    Look m_look;
    int m_amount;
    float m_scale;

    std::vector<FHandle<FImage>> m_glyphs;
    std::vector<FHandle<FPopEffect>> m_pops;
    FHandle<FFadeEffect> m_fade = makeEffect<FFadeEffect>();
    FHandle<Timeline> m_steps;
};
