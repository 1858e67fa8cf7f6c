#pragma once

#include "platform/SoundOutput.h"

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

private:
    void writeHeader();

    std::ofstream m_file;
    std::uint32_t m_dataBytes = 0;
};
