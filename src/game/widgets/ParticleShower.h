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
    /// Lengths are in pixels, times in milliseconds. A raindrop rides its move and twinkles by its flash; a fountain
    /// piece flies by its velocity, whole pixels at a time.
    struct Particle {
        FHandle<FImage> image;
        FHandle<FAssetProxy> frames;
        FHandle<FMoveEffect> fall;
        FHandle<FFlashEffect> twinkle;
        int ageMs = 0;
        float turnPeriodMs = 0;
        FPointF velocity;
    };

    void step(int elapsedMs);
    void drop(const Particle& particle);
    Particle makeParticle(const FHandle<FAsset>& picture);
    void scale(Particle& particle, int leastPercent, int mostPercent);
    Particle makeRainParticle();
    Particle makeFountainParticle();
    static void turn(Particle& particle, int elapsedMs);
    static void fly(Particle& particle, int elapsedMs);
    static void animate(Particle& particle, int elapsedMs);

    FHandle<FAsset> m_rainPicture;
    FHandle<FAsset> m_fountainPicture;
    Mode m_mode = Mode::k_off;
    int m_rate = 0;
    int m_sinceSpawnMs = 0;
    std::vector<Particle> m_particles;
};
