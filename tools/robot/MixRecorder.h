#pragma once

#include "platform/SoundOutput.h"

#include <atomic>
#include <fstream>
#include <string>

/// A sound device that is always heard and keeps everything the mixer sends it in a 16-bit stereo WAV file, at the
/// pace of the game's clock. The file is whole once the recorder is closed or destroyed.
class MixRecorder final : public platform::SilentSoundOutput {
public:
    explicit MixRecorder(const std::string& path);
    ~MixRecorder() override;

    bool isAudible() const override { return true; }
    int write(std::span<const std::int16_t> samples) override;
    void close() override;

    /// The largest magnitude of a sample so far, and how many samples stood at full scale, which is clipping.
    int peak() const { return m_peak; }
    std::int64_t clippedSamples() const { return m_clipped; }

private:
    void writeHeader();

    std::ofstream m_file;
    std::uint32_t m_dataBytes = 0;
    /// Read by the robot while the mixer writes, when the game runs on its threads.
    std::atomic<int> m_peak = 0;
    std::atomic<std::int64_t> m_clipped = 0;
};
