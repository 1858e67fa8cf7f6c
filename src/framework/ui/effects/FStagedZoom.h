#pragma once

#include "framework/ui/effects/FZoomEffect.h"

#include <optional>

/// Base of the effects that are a few zooms in a row. Each start begins with the first.
class FStagedZoom : public FEffect {
public:
    /// Drops the stages that are left, without stopping the effect itself.
    void cancel();

protected:
    FStagedZoom();

    /// Sets up the zoom of a stage, counted from 0, or ends the effect.
    virtual void beginStage(int stage) = 0;

    void step(int elapsedMs) override { m_zoom.advance(elapsedMs); }
    void doStart() override;
    void doStop() override;

    FZoomEffect m_zoom;

private:
    std::optional<int> m_stage;
};
