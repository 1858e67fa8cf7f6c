#include "game/app/Crowd.h"

#include "framework/audio/FSample.h"
#include "framework/core/FRandom.h"

#include <algorithm>

namespace {

constexpr int k_swellMs = 200;
constexpr int k_shortestDriftMs = 10000;
constexpr int k_longestDriftMs = 25000;
/// The two murmurs share this volume.
constexpr int k_murmurBalance = 62;

} // namespace

Crowd::Crowd(const SoundBus& parent)
    : m_bus(SoundBus::within(parent)),
      m_ambience(SoundBus::within(m_bus)),
      m_murmurs{m_ambience.createChannel(), m_ambience.createChannel()},
      m_cheers(m_bus.createChannel()),
      m_applause(m_bus.createChannel())
{
    m_ambience.output().setTrackVolume(m_lowestMurmur);
    for (const auto& murmur : m_murmurs)
        murmur->setTrackVolume(k_murmurBalance / 2);
    hush();
}

void Crowd::setLoops(const Loops& loops)
{
    m_murmurs[0]->loadSampleOnTrack(loops.murmurs[0]);
    m_murmurs[1]->loadSampleOnTrack(loops.murmurs[1]);
    m_cheers->loadSampleOnTrack(loops.cheers);
    m_applause->loadSampleOnTrack(loops.applause);
}

void Crowd::raiseCrowd(const Raise& raise)
{
    const auto fade = [this, applauseOnly = raise.applauseOnly](int level, int milliseconds) {
        m_applauseLevel = level;
        m_applause->fadeTrackVolume(level, milliseconds);
        if (!applauseOnly)
            m_cheers->fadeTrackVolume(level, milliseconds);
    };
    resumeCrowd();
    fade(raise.level, k_swellMs);
    if (raise.durationMs > 0)
        m_ebbTimer.start(k_swellMs, [=] { fade(raise.levelAfter, std::max(raise.durationMs - k_swellMs, 0)); });
    else
        m_ebbTimer.stop();
    onAmbienceTimer();
}

void Crowd::setMurmurRange(int lowest, int highest)
{
    m_lowestMurmur = lowest;
    m_highestMurmur = highest;
    onAmbienceTimer();
}

void Crowd::onAmbienceTimer()
{
    const int driftMs = randomRange(k_shortestDriftMs, k_longestDriftMs);
    m_ambience.output().fadeTrackVolume(randomRange(m_lowestMurmur, m_highestMurmur), driftMs);
    const int share = randomRange(0, k_murmurBalance);
    m_murmurs[0]->fadeTrackVolume(share, driftMs / 2);
    m_murmurs[1]->fadeTrackVolume(k_murmurBalance - share, driftMs / 2);
    m_ambienceTimer.start(driftMs, [this] { onAmbienceTimer(); });
}

void Crowd::pauseCrowd()
{
    output().pauseTrack();
}

void Crowd::resumeCrowd()
{
    output().resumeTrack();
}

void Crowd::hush()
{
    pauseCrowd();
    m_ebbTimer.stop();
    m_cheers->setTrackVolume(0);
    m_applause->setTrackVolume(0);
    m_applauseLevel = 0;
}

void Crowd::update(int elapsedMs)
{
    m_ambienceTimer.tick(elapsedMs);
    m_ebbTimer.tick(elapsedMs);
}
