#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

class HubScreenBinding;

/// Plays a film with its sound track on an image of the hub. The hub's music makes way, and comes back afterwards.
class FilmPlayer {
public:
    /// `onEnd` runs when the film has run out.
    FilmPlayer(HubScreenBinding& hub, const FHandle<FImage>& screen, std::function<void()> onEnd);

    void play(FHandle<FVideoAsset> film, const FHandle<FSample>& sound);
    void stop();

private:
    HubScreenBinding& m_hub;
    FHandle<FrameAnimator> m_animator;
};
