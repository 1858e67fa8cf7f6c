#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/widgets/FImage.h"

/// One sprite of a FloatingTextLayer: it waits, then drifts along its way while it fades in and out.
class FloatingText final : public FImage {
public:
    struct Way {
        FPoint start;
        FPoint end;
        int delayMs = 0;
    };

    FloatingText(FHandle<FAsset> source, const Way& way);

    /// Sends it off from its start, after its delay.
    void arm(int flightMs);

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    /// Each sprite runs the frames of its own copy of the source.
    void setSource(FHandle<FAsset> source);
    void launch(int flightMs);
    /// The second half of the flight: fades away, then hides.
    void fadeOut(int flightMs);

    Way m_way;
    FFrameAnimation m_frames;
    FFadeEffect m_fade{this};
    FMoveEffect m_move{this};
    FTimer m_delay;
};
