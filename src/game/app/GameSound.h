#pragma once

#include "game/app/Crowd.h"
#include "game/app/VoiceChannel.h"

#include <span>

struct SpeechOptions {
    /// Whether a press may cut the line short. Only an armed line can be.
    bool skippable = false;
    /// Whether the speech-end handler follows the line.
    bool armed = false;
};

/// All that the game plays, under the player's three volumes. Used under the scene lock.
///
///     music volume    ── ducking ── two tunes
///     effects volume  ── ducking ── six effects, the crowd
///     voice volume    ── the host, a product's own sound
class GameSound {
public:
    GameSound();

    /// From 0 to 64.
    void setMusicVolume(int volume) { m_musicVolume.output().setTrackVolume(volume); }
    void setVoiceVolume(int volume) { m_voiceVolume.output().setTrackVolume(volume); }
    void setEffectsVolume(int volume) { m_effectsVolume.output().setTrackVolume(volume); }
    /// Halves all but the voices.
    void setDucked(bool ducked);

    /// The tune that is already on goes on, unless it has been faded out.
    void playMusic(const FHandle<FSample>& tune);
    void fadeOutMusic(int milliseconds);
    /// Since the last `fadeOutMusic`, until a tune is played.
    bool isMusicFadedOut() const { return m_musicFaded; }
    void stopMusic();
    FSoundChannel& musicChannel() const { return *m_music[m_currentMusic]; }

    /// On the next of six channels, or in place of the last effect.
    void playSoundEffect(const FHandle<FSample>& sound);
    void replaySoundEffect(const FHandle<FSample>& sound);
    /// Plays the tick so many times, starting now.
    void playRepeatedEffect(int count, int intervalMs);
    /// Ticks of `playRepeatedEffect` are still to come.
    bool isTicking() const { return m_tickTimer.isActive(); }
    /// All the ticks played so far.
    int ticksPlayed() const { return m_ticksPlayed; }
    /// What the last effect was, for as long as its channel holds it.
    FHandle<FAudioSource> lastEffect() const { return effectBefore(0); }
    /// Every effect played or replayed so far, the ticks among them.
    int effectsPlayed() const { return m_effectsPlayed; }
    /// The effects play over each other on so many channels, each taking the channel of the one so many before it.
    static constexpr int k_effectChannels = 6;
    /// The effect played so many before the last, fewer than `k_effectChannels`, for as long as its channel holds it.
    /// A replay takes the place of the one it replaces.
    FHandle<FAudioSource> effectBefore(int back) const;
    void setTickEffect(FHandle<FSample> tick) { m_tick = std::move(tick); }

    /// Stops the line before. With an empty clip that is all, though an armed handler still follows.
    void playSpeech(const FHandle<FSample>& clip, SpeechOptions options = {});
    void playRandomSpeech(std::span<const FHandle<FSample>> clips, SpeechOptions options = {});
    /// What the line is, for as long as its channel holds it.
    FHandle<FAudioSource> currentSpeech() const { return m_speech.channel().trackSample(); }
    /// Called once, 50 ms after the line has ended, with or without a sound device. An empty one clears it.
    void setSpeechEndHandler(FCallback handler) { m_speech.setEndHandler(std::move(handler)); }
    bool isSpeechSkippable() const { return m_speechSkippable && m_speech.isArmed(); }
    void forbidSkippingSpeech() { m_speechSkippable = false; }
    /// Ends a skippable line now; its handler follows.
    void skipSpeech();
    /// Cuts the line off; its handler does not follow.
    void stopSpeech() { m_speech.stop(); }

    void playProductSound(const FHandle<FSample>& sound) { m_product.play(sound); }
    void setProductSoundEndHandler(FCallback handler) { m_product.setEndHandler(std::move(handler)); }
    void pauseProductSound() { m_product.channel().pauseTrack(); }

    Crowd& crowd() { return m_crowd; }

    void stopAllSounds();
    void stopAllSoundsButMusic();
    /// Stops all but that tune, if it is playing.
    void resetSoundChannels(const FHandle<FSample>& tuneToKeep);
    /// Between two screens: the music waits, the voices and the crowd fall silent.
    void leaveScreen();

    /// Holds the music, the voices and the crowd, with what starts on them meanwhile. Afterwards only what was
    /// playing, or was started, goes on.
    void setPaused(bool paused);
    void update(int elapsedMs);

private:
    SoundBus m_musicVolume;
    SoundBus m_effectsVolume;
    SoundBus m_voiceVolume;
    SoundBus m_musicDucking = SoundBus::within(m_musicVolume);
    SoundBus m_effectsDucking = SoundBus::within(m_effectsVolume);

    std::array<FHandle<FSoundChannel>, 2> m_music;
    std::size_t m_currentMusic = 0;
    bool m_musicFaded = false;

    std::array<FHandle<FSoundChannel>, k_effectChannels> m_effects;
    std::size_t m_currentEffect = 0;
    FHandle<FSample> m_tick;
    CountdownTimer m_tickTimer;
    int m_ticksPlayed = 0;
    int m_effectsPlayed = 0;

    VoiceChannel m_speech{m_voiceVolume.createChannel()};
    bool m_speechSkippable = false;
    VoiceChannel m_product{m_voiceVolume.createChannel()};
    /// Between the crowd and the effects, which a pause does not hold.
    SoundBus m_crowdHold = SoundBus::within(m_effectsDucking);
    Crowd m_crowd{m_crowdHold};

    bool m_paused = false;
};
