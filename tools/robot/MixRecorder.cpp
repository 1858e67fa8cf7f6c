#include "robot/MixRecorder.h"

#include "framework/core/FDebug.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int k_headerBytes = 44;

void put(std::ostream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i) & 0xFF));
}

} // namespace

MixRecorder::MixRecorder(const std::string& path)
    : SilentSoundOutput(platform::ClockGaps::k_counted), m_file(path, std::ios::binary | std::ios::trunc)
{
    if (!m_file)
        FDebug::Failure().raise("Cannot write the mix to {}", path);
    writeHeader();
}

MixRecorder::~MixRecorder()
{
    close();
}

int MixRecorder::write(std::span<const std::int16_t> samples)
{
    constexpr int k_fullScale = 32767;
    int peak = m_peak;
    std::int64_t clipped = 0;
    for (const std::int16_t sample : samples) {
        const int magnitude = std::abs(int{sample});
        peak = std::max(peak, magnitude);
        clipped += magnitude >= k_fullScale;
    }
    m_peak = peak;
    m_clipped += clipped;
    if (!m_file.is_open())
        return 0;
    for (const std::int16_t sample : samples)
        put(m_file, static_cast<std::uint16_t>(sample), 2);
    m_dataBytes += static_cast<std::uint32_t>(samples.size_bytes());
    return 0;
}

void MixRecorder::close()
{
    if (!m_file.is_open())
        return;
    m_file.seekp(0);
    writeHeader();
    m_file.close();
}

void MixRecorder::writeHeader()
{
    constexpr std::uint32_t bytesPerFrame = k_channels * 2;
    m_file.write("RIFF", 4);
    put(m_file, k_headerBytes - 8 + m_dataBytes, 4);
    m_file.write("WAVEfmt ", 8);
    put(m_file, 16, 4);
    put(m_file, 1, 2);
    put(m_file, k_channels, 2);
    put(m_file, k_sampleRate, 4);
    put(m_file, k_sampleRate * bytesPerFrame, 4);
    put(m_file, bytesPerFrame, 2);
    put(m_file, 16, 2);
    m_file.write("data", 4);
    put(m_file, m_dataBytes, 4);
}
