#pragma once

#include "bindings/SplashScreenBinding.h"
#include "framework/ui/Effects.h"

/// The first screen: a notice, a short film, the maker's badge, another film and the title. It takes no input. It
/// loads the game behind the title, and the application then shows the hub.
class SplashScreen final : public SplashScreenBinding {
public:
    void onPrime() override;
    void onUpdate(int elapsedMs) override;

private:
    enum Step {
        k_fadeNotice,
        k_firstFilm,
        k_awaitLogo,
        k_logoIn,
        k_holdLogo,
        k_logoOut,
        k_secondFilm,
        k_holdFilm,
        k_fadeFilm,
        k_finalPicture,
        k_load,
    };

    void showNotice();
    void kickStartLoadingStep();
    void runStep(Step step);
    void startFirstAnimation();
    void showFinalPicture();
    FCallback then(Step step);
    void playFilm(const FHandle<FVideoAsset>& film, const FHandle<FSample>& music, Step next);
    void fadeOut(std::vector<FWatched<FWidget>> widgets, const FTiming& timing, Step next);
    void moveLogo(bool in, Step next);
    void runLoadingSteps();

    FHandle<FTimer> m_stepTimer = makeEffect<FTimer>();
    FHandle<FFadeEffect> m_fade = makeEffect<FFadeEffect>();
    FHandle<FFadeEffect> m_logoFade = makeEffect<FFadeEffect>(m_logo);
    FHandle<FZoomEffect> m_logoZoom = makeEffect<FZoomEffect>();
    FHandle<FrameAnimator> m_animator = makeEffect<FrameAnimator>();
    /// The loading step that the next notice starts early. A splash counts on from one showing to the next, and
    /// starts none once the last has run.
    int m_kickStartStep = 0;
    bool m_loadingPending = false;
};
