#pragma once

#include "framework/ui/Widgets.h"

/// Keeps a knob and a bar on a level track in step with a volume. The three are children of one container.
class VolumeSlider {
public:
    static constexpr int k_maxValue = 64;

    /// The knob's middle runs from the track's left edge to its right edge, and the bar ends there. A new slider
    /// stands at half volume, its knob in the middle of the track, until it is given a value.
    VolumeSlider(FHandle<FWidget> track, FHandle<FWidget> fill, FHandle<FWidget> knob);

    int value() const { return m_value; }
    void setValue(int value);
    /// Brings the knob as near to a point of the screen as it goes, and returns the value there.
    int drag(FPoint position);

private:
    void moveKnob(int distance);

    FHandle<FWidget> m_track;
    FHandle<FWidget> m_fill;
    FHandle<FWidget> m_knob;
    int m_value = k_maxValue / 2;
};
