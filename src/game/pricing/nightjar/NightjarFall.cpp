#include "game/pricing/nightjar/NightjarFall.h"

NightjarFall::NightjarFall(FPoint start, FSize block, float speedX, Ground ground)
    : m_start(start), m_block(block), m_ground(ground), m_speedX(speedX), m_center(start)
{
}

bool NightjarFall::advance(int elapsedMs, bool paused)
{
    for (int steps = m_clock.advance(elapsedMs, paused); steps > 0 && !m_landed; --steps) {
        step();
        if (m_landed)
            return true;
    }
    return false;
}

void NightjarFall::step()
{
    m_timeX += k_stepMs;
    if (m_speedY > 0)
        m_timeY += k_stepMs;
    m_center = {static_cast<int>(m_speedX * static_cast<float>(m_timeX)) + m_start.x,
                static_cast<int>(static_cast<float>(m_timeY) * m_speedY) + m_start.y};

    // Tipping: the centre is past the edge and the left side is not yet.
    const int right = m_ground.tableRight;
    const int halfWidth = m_block.width / 2;
    if (m_center.x > right && m_center.x - halfWidth < right) {
        m_rotation = (right - m_center.x) * k_mostTilt / halfWidth;
        m_speedY += k_stepMs * k_tipPull;
    }

    const int halfHeight = m_block.height / 2;
    if (m_center.y - halfHeight > m_ground.floorTop) {
        m_speedY = 0;
        m_center.y = m_ground.floorTop + 1 + halfHeight;
        m_landed = true;
    }
}
