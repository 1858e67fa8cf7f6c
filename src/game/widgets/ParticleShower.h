#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

/// Confetti over the whole screen, which rains from above or bursts from the middle until it is turned off.
class ParticleShower final : public FWidgetContainer {
public:
    enum class Mode { k_off, k_rain, k_fountain };

    /// Both are animations.
    ParticleShower(FHandle<FAsset> rainPicture, FHandle<FAsset> fountainPicture);

    /// Drops the particles there are. The fountain throws `rate` a second, and the rain a quarter of that.
    void setMode(Mode mode, int rate = 0);

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    /// Lengths are in pixels, times in milliseconds.
    struct Particle {
        FHandle<FImage> image;
        FHandle<FAssetProxy> frames;
        int ageMs = 0;
        FPointF position;
        FPointF velocity;
        float gravity = 0;
        float degreesPerMs = 0;
        int twinklePeriodMs = 0;
        int twinklePhaseMs = 0;
    };

    void step(int elapsedMs);
    Particle makeParticle(const FHandle<FAsset>& picture, int leastPercent, int mostPercent);
    Particle makeRainParticle();
    Particle makeFountainParticle();
    static void move(Particle& particle, int elapsedMs);

    FHandle<FAsset> m_rainPicture;
    FHandle<FAsset> m_fountainPicture;
    Mode m_mode = Mode::k_off;
    int m_rate = 0;
    int m_sinceSpawnMs = 0;
    std::vector<Particle> m_particles;
};
