#include "game/widgets/ParticleShower.h"

#include "framework/core/FRandom.h"
#include "game/app/VLVOOnlineUserInterface.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int k_frameMs = 50;
constexpr int k_middle = k_screenSize.width / 2;
constexpr int k_rainMargin = 150;

float randomFraction(int least, int most, int unit)
{
    return static_cast<float>(randomRange(least, most)) / static_cast<float>(unit);
}

float withRandomSign(float value)
{
    return randomRange(0, 1) == 1 ? -value : value;
}

/// More often near the middle. A piece too wide for the margins falls in the very middle.
int drawRainColumn(int width)
{
    constexpr int k_tries = 32;
    for (int i = 0; i < k_tries; ++i) {
        const int x = static_cast<int>(randomGaussian(k_middle, 20));
        if (x >= k_rainMargin && x <= k_screenSize.width - k_rainMargin - width)
            return x;
    }
    return k_middle - width / 2;
}

bool hasLeftScreen(const FWidget& image)
{
    return image.getTop() >= k_screenSize.height || image.getLeft() >= k_screenSize.width || image.getRight() < 0;
}

} // namespace

ParticleShower::ParticleShower(FHandle<FAsset> rainPicture, FHandle<FAsset> fountainPicture)
    : m_rainPicture(std::move(rainPicture)), m_fountainPicture(std::move(fountainPicture))
{
    setRect(FRect::at({}, k_screenSize));
    setIgnoreInput(true);
    getApplication().addPausableTimer(this);
}

void ParticleShower::setMode(Mode mode, int rate)
{
    callOnOwnerThread([=, this] {
        for (const Particle& particle : std::exchange(m_particles, {}))
            removeChild(particle.image);
        m_mode = mode;
        m_rate = rate;
        m_sinceSpawnMs = 0;
    });
}

void ParticleShower::update(FRenderer& renderer, int elapsedMs)
{
    // A paused game passes no time, and then nothing comes, moves or goes.
    if (m_mode != Mode::k_off && elapsedMs > 0)
        step(elapsedMs);
    FWidgetContainer::update(renderer, elapsedMs);
}

void ParticleShower::step(int elapsedMs)
{
    std::erase_if(m_particles, [this](const Particle& particle) {
        const bool gone = hasLeftScreen(*particle.image);
        if (gone)
            removeChild(particle.image);
        return gone;
    });

    const bool rains = m_mode == Mode::k_rain;
    m_sinceSpawnMs += elapsedMs;
    const int due = m_sinceSpawnMs * m_rate / (rains ? 4000 : 1000);
    if (due > 0)
        m_sinceSpawnMs = 0;
    for (int i = 0; i < due; ++i)
        m_particles.push_back(rains ? makeRainParticle() : makeFountainParticle());

    for (Particle& particle : m_particles)
        move(particle, elapsedMs);
}

ParticleShower::Particle ParticleShower::makeParticle(const FHandle<FAsset>& picture, int leastPercent, int mostPercent)
{
    picture->ensureLoaded();
    Particle particle;
    particle.frames = makeHandle<FAssetProxy>(picture);
    const int firstFrame = randomRange(0, particle.frames->getFrameCount() - 1);
    particle.frames->start(firstFrame);
    particle.ageMs = firstFrame * k_frameMs;

    particle.image = makeChild<FImage>(particle.frames);
    const FSize size = particle.image->getSize();
    const int percent = randomRange(leastPercent, mostPercent);
    particle.image->setSize({size.width * percent / 100, size.height * percent / 100});
    return particle;
}

ParticleShower::Particle ParticleShower::makeRainParticle()
{
    Particle particle = makeParticle(m_rainPicture, 50, 100);
    const int frameCount = particle.frames->getFrameCount();
    particle.degreesPerMs = withRandomSign(1 / randomFraction(frameCount * 18000, frameCount * 27000, 360));
    particle.twinklePeriodMs = frameCount * 750 / 20;
    particle.twinklePhaseMs = randomRange(0, particle.twinklePeriodMs);

    const FPoint start{drawRainColumn(particle.image->getWidth()), -particle.image->getHeight()};
    int drift = start.x < k_middle ? -randomRange(0, 200) : randomRange(0, 200);
    if (std::abs(start.x - k_middle) < 100)
        drift /= 2;
    const float fallMs = 4000 * randomFraction(75, 125, 100);
    particle.position = toFloat(start);
    particle.velocity = toFloat({drift, k_screenSize.height + 1 - start.y}) * (1 / fallMs);
    return particle;
}

ParticleShower::Particle ParticleShower::makeFountainParticle()
{
    constexpr int k_million = 1'000'000;
    Particle particle = makeParticle(m_fountainPicture, 50, 150);
    particle.position = toFloat(FRect::around(getCenter(), particle.image->getSize()).topLeft());
    particle.velocity = {withRandomSign(randomFraction(1, 500'000, k_million)),
                         -randomFraction(575'000, 1'150'000, k_million)};
    particle.gravity = 0.002f;
    return particle;
}

void ParticleShower::move(Particle& particle, int elapsedMs)
{
    const auto time = static_cast<float>(elapsedMs);
    particle.ageMs += elapsedMs;
    particle.position = particle.position + particle.velocity * time;
    particle.velocity.y += particle.gravity * time;

    FImage& image = *particle.image;
    image.setPosition({static_cast<int>(particle.position.x), static_cast<int>(particle.position.y)});
    image.setRotation(image.getRotation() + particle.degreesPerMs * time);
    particle.frames->start(particle.ageMs / k_frameMs % particle.frames->getFrameCount());
    if (particle.twinklePeriodMs > 0) {
        const double turns = static_cast<double>(particle.ageMs + particle.twinklePhaseMs) / particle.twinklePeriodMs;
        image.setAlpha(static_cast<int>(std::lerp(50, 255, (1 + std::cos(2 * std::numbers::pi * turns)) / 2)));
    }
}
