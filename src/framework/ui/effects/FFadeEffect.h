#pragma once

#include "framework/ui/effects/FTween.h"
#include "framework/ui/widgets/FWidget.h"

/// Fades the alpha of one widget, or of several at once.
class FFadeEffect final : public FTween<FWidget> {
public:
    using FTween::FTween;

    /// All get the same alpha, which starts from that of the first and changes evenly, whatever the easing.
    /// They take the place of the single target until the list is emptied.
    void setTargets(std::vector<FWatched<FWidget>> targets);
    template <class Widgets>
    void setTargets(const Widgets& targets)
    {
        setTargets(std::vector<FWatched<FWidget>>(std::begin(targets), std::end(targets)));
    }

    /// From the alpha that the target has; without a target it does nothing.
    void fadeTo(int alpha, const FTiming& timing);
    void fade(int from, int to, const FTiming& timing);

private:
    void apply(FWidget& target, const FProgress& progress) override;
    void applyAt(const FProgress& progress) override;

    std::vector<FWatched<FWidget>> m_targets;
    int m_from = 0;
    int m_to = 0;
};
