#pragma once

#include "engine/animation/AGTrack.h"

class AGSkinAnimation;

/// The clock of an animation: it turns time into a frame number. Keys always pass at 30 a second; the frame rate only
/// decides when the end comes. With one frame or less, or no rate, it stands still.
class AGController {
public:
    static constexpr float k_framesPerMs = 0.03f;

    enum PlayMode {
        k_off = 0, ///< As k_hold, and a camera does not even look at its tracks.
        k_hold = 1,
        k_once = 2,
        k_loop = 3,
        k_onceBackwards = 4,
        k_loopBackwards = 5,
        k_thereAndBack = 6,
        k_pingPong = 7, ///< On whole frames only.
    };

    enum State {
        k_playing = 0,
        k_ended = 1,
        k_crossfaded = 2, ///< An avatar has just finished changing to this animation.
        k_wrapped = 4,    ///< It has gone back to a loop start other than 0.
        k_leaving = 5,    ///< It had wrapped, and its avatar is changing to another.
    };

    void update(int elapsedMs);

    /// The play mode stays.
    void rewind();
    void skipToEnd() { showFrame(m_lastFrame); }
    void showFrame(float frame);

    void setPlayMode(PlayMode mode) { m_mode = mode; }
    void setSpeed(float speed) { m_speed = speed; }
    void setState(State state) { m_state = state; }
    void setFrameRate(float framesPerSecond);
    void setFrameCount(float count) { m_lastFrame = count - 1; }
    /// Rewinds. Events with a loop start make it loop; others leave the play mode as it is.
    void configure(const AGTrackEvent& events);
    /// Takes the events and the length of an animation, at normal speed.
    void bind(const AGSkinAnimation& animation);

    PlayMode playMode() const { return m_mode; }
    State state() const { return m_state; }
    float frame() const { return m_frame; }
    float time() const { return m_time; }
    float speed() const { return m_speed; }
    float lastFrame() const { return m_lastFrame; }

private:
    float endTime() const;
    void moveForwards(float milliseconds);
    void moveBackwards(float milliseconds);
    void bounce(float milliseconds);

    PlayMode m_mode = k_loop;
    State m_state = k_playing;
    float m_frame = 0;
    float m_time = 0;
    float m_lastFrame = 0;
    float m_msPerFrame = 1000.0f / 30;
    float m_loopStartFrame = 0;
    float m_speed = 1;
    float m_direction = 1;
};
