#include "game/app/GameSound.h"

#include "framework/audio/FSample.h"
#include "framework/core/FModule.h"
#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"

namespace {

constexpr int k_fullVolume = 64;
/// Music and effects leave room for the host.
constexpr int k_backgroundVolume = 32;
constexpr int k_duckedVolume = 16;

} // namespace

GameSound::GameSound()
{
    for (auto& channel : m_music)
        channel = m_musicDucking.createChannel();
    for (auto& channel : m_effects)
        channel = m_effectsDucking.createChannel();
    setDucked(false);
}

void GameSound::setDucked(bool ducked)
{
    for (const SoundBus* bus : {&m_musicDucking, &m_effectsDucking})
        bus->output().setTrackVolume(ducked ? k_duckedVolume : k_backgroundVolume);
}

void GameSound::playMusic(const FHandle<FSample>& tune)
{
    const bool isSameTune = musicChannel().trackSample() == tune;
    if (!isSameTune || m_musicFaded) {
        // A fade may end under the next tune, but a stream can be on only one channel.
        if (isSameTune || !m_musicFaded)
            musicChannel().setTrackSample({});
        m_currentMusic = 1 - m_currentMusic;
        musicChannel().setTrackSample({});
        musicChannel().loadSampleOnTrack(tune);
        musicChannel().setTrackVolume(k_fullVolume);
        m_musicFaded = false;
    }
    musicChannel().resumeTrack();
}

void GameSound::fadeOutMusic(int milliseconds)
{
    m_musicFaded = true;
    musicChannel().fadeTrackVolume(0, milliseconds);
}

void GameSound::stopMusic()
{
    for (const auto& channel : m_music)
        channel->setTrackSample({});
}

void GameSound::playSoundEffect(const FHandle<FSample>& sound)
{
    m_currentEffect = (m_currentEffect + 1) % m_effects.size();
    replaySoundEffect(sound);
}

void GameSound::replaySoundEffect(const FHandle<FSample>& sound)
{
    m_effects[m_currentEffect]->loadSampleOnTrack(sound);
    ++m_effectsPlayed;
}

FHandle<FAudioSource> GameSound::effectBefore(int back) const
{
    const std::size_t count = m_effects.size();
    if (back < 0 || static_cast<std::size_t>(back) >= count)
        return {};
    return m_effects[(m_currentEffect + count - static_cast<std::size_t>(back)) % count]->trackSample();
}

void GameSound::playRepeatedEffect(int count, int intervalMs)
{
    if (count < 1)
        return;
    playSoundEffect(m_tick);
    ++m_ticksPlayed;
    m_tickTimer.start(intervalMs, [=, this] { playRepeatedEffect(count - 1, intervalMs); });
}

void GameSound::playSpeech(const FHandle<FSample>& clip, SpeechOptions options)
{
    m_speech.play(clip);
    m_speech.setArmed(options.armed);
    m_speechSkippable = options.skippable;
}

void GameSound::playRandomSpeech(std::span<const FHandle<FSample>> clips, SpeechOptions options)
{
    if (clips.empty())
        gameLog.write("Error: attempting to play an empty speech vector!");
    playSpeech(clips.empty() ? nullptr : service<FRandom>().pick(clips), options);
}

void GameSound::skipSpeech()
{
    if (isSpeechSkippable())
        m_speech.skip();
}

void GameSound::stopAllSounds()
{
    stopAllSoundsButMusic();
    stopMusic();
}

void GameSound::stopAllSoundsButMusic()
{
    for (const auto& channel : m_effects)
        channel->setTrackSample({});
    m_tickTimer.stop();
    m_speech.stop();
    m_product.stop();
    setDucked(false);
}

void GameSound::resetSoundChannels(const FHandle<FSample>& tuneToKeep)
{
    stopAllSoundsButMusic();
    for (const auto& channel : m_music)
        if (channel->trackSample() != tuneToKeep)
            channel->setTrackSample({});
}

void GameSound::leaveScreen()
{
    musicChannel().pauseTrack();
    m_speech.stop();
    m_product.stop();
    m_tickTimer.stop();
    m_crowd.hush();
    setDucked(false);
}

void GameSound::setPaused(bool paused)
{
    m_paused = paused;
    // What they hold keeps its own state: a channel that was paused stays so afterwards, and one that starts meanwhile
    // waits for the end.
    for (const SoundBus* bus : {&m_musicDucking, &m_voiceVolume, &m_crowdHold}) {
        if (paused)
            bus->output().pauseTrack();
        else
            bus->output().resumeTrack();
    }
}

void GameSound::update(int elapsedMs)
{
    if (m_paused)
        return;
    m_tickTimer.tick(elapsedMs);
    m_crowd.update(elapsedMs);
    m_speech.update(elapsedMs);
    m_product.update(elapsedMs);
}
