#pragma once

#include <array>
#include <cstdint>

/// The 32-bit ISAAC generator. Its results are handed out from the last of each pass to the first.
class FIsaacGenerator {
public:
    /// Starts over from an all-zero seed array; unlike the published set-up it keeps the accumulators it is given.
    void reseed(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Sets the state up anew and runs one pass. With `absorb`, the last results serve as the seed array and the
    /// accumulators stay as they are; without it, the accumulators start at 0 and nothing of the old state counts.
    void init(bool absorb);
    std::uint32_t next();

private:
    static constexpr std::size_t k_size = 256;
    using Words = std::array<std::uint32_t, k_size>;

    void generate();

    Words m_results{};
    Words m_memory{};
    std::size_t m_count = 0;
    std::uint32_t m_a = 0;
    std::uint32_t m_b = 0;
    std::uint32_t m_c = 0;
};
