#pragma once

#include <atomic>
#include <cstdint>

/// The particles' own chance: fifteen bits a draw, from a sequence that every new particle system starts again, so
/// that the same files always give the same life spans and directions. Nothing else draws from it. Any thread may
/// draw, though the sequence is only the same when one does.
class FParticleRandom {
public:
    static constexpr std::uint32_t k_seed = 54321;
    static constexpr int k_max = 32767;

    void reseed() { m_state = k_seed; }
    /// 0 to `k_max`.
    int next()
    {
        std::uint32_t state = m_state.load();
        while (!m_state.compare_exchange_weak(state, step(state))) {
        }
        return static_cast<int>(step(state) >> 16 & 0x7FFF);
    }

private:
    static constexpr std::uint32_t step(std::uint32_t state) { return state * 1103515245u + 12345u; }

    std::atomic<std::uint32_t> m_state = k_seed;
};
