#include "framework/audio/FVolumeControl.h"

void FVolumeControl::setVolume(int volume)
{
    m_fade.reset();
    m_current = static_cast<std::uint8_t>(volume) << k_fractionBits;
}

void FVolumeControl::fadeTo(int volume, int milliseconds)
{
    if (milliseconds <= 0)
        return setVolume(volume);
    const int target = static_cast<std::uint8_t>(volume) << k_fractionBits;
    int step = (target - m_current) * k_passMs / milliseconds;
    if (step == 0)
        step = target > m_current ? 1 : -1;
    m_fade = Fade{m_current, target, step};
}

void FVolumeControl::advanceFade(int frames, int sampleRate)
{
    if (!m_fade)
        return;
    // Counting frames rather than passes keeps the fade's length when passes come early or late.
    m_fade->frames += frames;
    const std::int64_t reached = m_fade->from + m_fade->step * m_fade->frames / (sampleRate * k_passMs / 1000);
    const bool arrived = m_fade->step > 0 ? reached >= m_fade->target : reached <= m_fade->target;
    m_current = arrived ? m_fade->target : static_cast<int>(reached);
    if (arrived) {
        m_fade.reset();
        volumeListeners.notifyListeners(volume());
    }
}

void FVolumeControl::startRamp()
{
    if (m_rampFrame != FAudioFrame())
        m_rampCount = 1 << k_rampBits;
}

void FVolumeControl::applyRamp(std::span<FAudioFrame> frames)
{
    for (auto frame = frames.begin(); frame != frames.end() && m_rampCount > 0; ++frame, --m_rampCount) {
        frame->left += m_rampFrame.left * m_rampCount >> k_rampBits;
        frame->right += m_rampFrame.right * m_rampCount >> k_rampBits;
    }
    if (m_rampCount == 0 && !frames.empty())
        m_rampFrame = frames.back();
}
