#pragma once

/// One moment of sound, on the 16-bit scale but with room to spare.
struct FAudioFrame {
    int left = 0;
    int right = 0;

    friend bool operator==(const FAudioFrame&, const FAudioFrame&) = default;
};

/// The frames of a buffer that a mix pass has to write, and how many of them it has written.
struct FMixRange {
    int start = 0;
    int count = 0;
    int done = 0;

    /// Starts the range over at these frames, with none of them written yet.
    void set(int newStart, int newCount)
    {
        start = newStart;
        count = newCount;
        done = 0;
    }

    int next() const { return start + done; }
    int remaining() const { return count - done; }
};
