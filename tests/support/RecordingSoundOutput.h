#pragma once

#include "platform/SoundOutput.h"

#include <cstdint>
#include <span>
#include <vector>

/// An output that is always heard, and keeps each channel of what the mixer sends it.
class RecordingSoundOutput final : public platform::SilentSoundOutput {
public:
    RecordingSoundOutput() : SilentSoundOutput(platform::ClockGaps::k_counted) {}
    bool isAudible() const override { return true; }
    int write(std::span<const std::int16_t> samples) override
    {
        for (std::size_t i = 0; i < samples.size(); i += k_channels) {
            left.push_back(samples[i]);
            right.push_back(samples[i + 1]);
        }
        return 0;
    }

    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;
};
