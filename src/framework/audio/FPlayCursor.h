#pragma once

/// The volume that leaves a sound as it is, at every level of the mix.
inline constexpr int k_unityVolume = 64;

/// Where a sound is read next, how loud, and how it loops.
struct FPlayCursor {
    enum class LoopMode { k_none, k_forward, k_backAndForth };

    /// Frames that follow one another in the direction of `step`.
    struct Run {
        int start = 0;
        int count = 0;
        int step = 1;
    };

    int position = 0;
    int step = 1;
    /// 4.12 fixed point.
    int leftGain = 0;
    int rightGain = 0;
    int level = k_unityVolume;
    int leftPan = k_unityVolume;
    int rightPan = k_unityVolume;

    LoopMode loopMode = LoopMode::k_none;
    int loopStart = -1;
    int loopEnd = -1; ///< The loop's last frame.
    /// Lets the cursor run on past the loop's end.
    bool loopReleased = false;

    void setVolume(int volume);
    bool isSilent() const { return leftGain == 0 && rightGain == 0; }

    /// Moves over at most so many frames of [first, end), stopping short where the loop turns. The run is empty
    /// when the cursor is outside.
    Run advance(int first, int end, int most);
};
