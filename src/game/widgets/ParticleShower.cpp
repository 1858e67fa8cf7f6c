#include "game/widgets/ParticleShower.h"

#include "framework/core/FRandom.h"
#include "game/app/VLVOOnlineUserInterface.h"

#include <cmath>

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
        const int x = static_cast<int>(randomNormal(k_middle, 20));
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
            drop(particle);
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
            drop(particle);
        return gone;
    });

    // The frame's time is gone over a millisecond at a time, and the millisecond that makes a batch counts towards
    // none, so the pieces come as thick at every frame rate. Counted by the frame, a batch would drop what the frame
    // brought beyond it, and the slower the frames, the thinner the rain.
    const bool rains = m_mode == Mode::k_rain;
    int due = 0;
    for (int ms = 0; ms < elapsedMs; ++ms) {
        const int count = m_sinceSpawnMs * m_rate / (rains ? 4000 : 1000);
        due += count;
        m_sinceSpawnMs = count > 0 ? 0 : m_sinceSpawnMs + 1;
    }
    for (int i = 0; i < due; ++i)
        m_particles.push_back(rains ? makeRainParticle() : makeFountainParticle());

    for (Particle& particle : m_particles) {
        if (rains)
            turn(particle, elapsedMs);
        else
            fly(particle, elapsedMs);
        animate(particle, elapsedMs);
    }
}

void ParticleShower::drop(const Particle& particle)
{
    if (particle.fall) {
        untrackChild(particle.fall);
        untrackChild(particle.twinkle);
    }
    removeChild(particle.image);
}

ParticleShower::Particle ParticleShower::makeParticle(const FHandle<FAsset>& picture)
{
    picture->ensureLoaded();
    Particle particle;
    particle.frames = makeHandle<FAssetProxy>(picture);
    const int firstFrame = randomRange(0, particle.frames->getFrameCount() - 1);
    particle.frames->start(firstFrame);
    particle.ageMs = firstFrame * k_frameMs;
    particle.image = makeChild<FImage>(particle.frames);
    return particle;
}

void ParticleShower::scale(Particle& particle, int leastPercent, int mostPercent)
{
    const FSize size = particle.image->getSize();
    const int percent = randomRange(leastPercent, mostPercent);
    particle.image->setSize({size.width * percent / 100, size.height * percent / 100});
}

/// The chances are drawn in a fixed order, so that a seed gives the same rain.
ParticleShower::Particle ParticleShower::makeRainParticle()
{
    Particle particle = makeParticle(m_rainPicture);
    const int frameCount = particle.frames->getFrameCount();
    const bool turnsBack = randomRange(0, 1) == 1;
    const auto turnPeriodMs = static_cast<float>(randomRange(frameCount * 18000, frameCount * 27000));
    particle.turnPeriodMs = turnsBack ? -turnPeriodMs : turnPeriodMs;
    scale(particle, 50, 100);
    const float speed = randomFraction(75, 125, 100);

    const FPoint start{drawRainColumn(particle.image->getWidth()), -particle.image->getHeight()};
    particle.image->setPosition(start);
    int drift = randomRange(0, 200);
    if (start.x < k_middle)
        drift = -drift;
    if (std::abs(start.x - k_middle) < 100)
        drift /= 2;
    // Unpausable, as every piece is: the shower stands still as a whole and passes its effects no time.
    particle.fall = makeUnpausableEffect<FMoveEffect>(particle.image);
    particle.fall->moveTo({start.x + drift, k_screenSize.height + 1}, {static_cast<int>(speed * 4000)});

    const int twinklePeriodMs = frameCount * 750 / 20;
    particle.twinkle = makeUnpausableEffect<FFlashEffect>(particle.image);
    particle.twinkle->flash(50, {.periodMs = twinklePeriodMs, .elapsedMs = randomRange(0, twinklePeriodMs)});
    return particle;
}

ParticleShower::Particle ParticleShower::makeFountainParticle()
{
    constexpr int k_million = 1'000'000;
    Particle particle = makeParticle(m_fountainPicture);
    scale(particle, 50, 150);
    float across = 0;
    while (across == 0)
        across = withRandomSign(randomFraction(0, 500'000, k_million));
    particle.velocity = {across, -randomFraction(575'000, 1'150'000, k_million)};
    particle.image->setCenter(getCenter());
    return particle;
}

void ParticleShower::turn(Particle& particle, int elapsedMs)
{
    FImage& image = *particle.image;
    image.setRotation(image.getRotation() + static_cast<float>(elapsedMs) * 360 / particle.turnPeriodMs);
}

void ParticleShower::fly(Particle& particle, int elapsedMs)
{
    constexpr float k_gravity = 0.002f;
    const auto time = static_cast<float>(elapsedMs);
    const FPoint at = particle.image->getPosition();
    particle.image->setPosition({static_cast<int>(static_cast<float>(at.x) + particle.velocity.x * time),
                                 static_cast<int>(static_cast<float>(at.y) + particle.velocity.y * time)});
    particle.velocity.y += k_gravity * time;
}

void ParticleShower::animate(Particle& particle, int elapsedMs)
{
    particle.ageMs += elapsedMs;
    particle.frames->start(particle.ageMs / k_frameMs % particle.frames->getFrameCount());
}
