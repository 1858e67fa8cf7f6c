#include "framework/core/FIsaacGenerator.h"

namespace {

constexpr std::uint32_t k_goldenRatio = 0x9E3779B9;

/// Positive shifts go left.
constexpr std::uint32_t shifted(std::uint32_t value, int shift)
{
    return shift > 0 ? value << shift : value >> -shift;
}

void mix(std::array<std::uint32_t, 8>& words)
{
    constexpr int k_shifts[] = {11, -2, 8, -16, 10, -4, 8, -9};
    for (std::size_t i = 0; i < 8; ++i) {
        words[i] ^= shifted(words[(i + 1) % 8], k_shifts[i]);
        words[(i + 3) % 8] += words[i];
        words[(i + 1) % 8] += words[(i + 2) % 8];
    }
}

} // namespace

void FIsaacGenerator::reseed(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    m_results.fill(0);
    m_a = a;
    m_b = b;
    m_c = c;
    init(true);
}

void FIsaacGenerator::init(bool absorb)
{
    if (!absorb)
        m_a = m_b = m_c = 0;
    std::array<std::uint32_t, 8> words;
    words.fill(k_goldenRatio);
    for (int round = 0; round < 4; ++round)
        mix(words);

    // Absorbing, the first pass takes in the seed array and the second what the first left in memory; otherwise
    // one pass only fills memory with the words as they are mixed further.
    for (int pass = 0; pass < (absorb ? 2 : 1); ++pass) {
        const Words* source = !absorb ? nullptr : pass == 0 ? &m_results : &m_memory;
        for (std::size_t group = 0; group < k_size; group += words.size()) {
            for (std::size_t i = 0; source && i < words.size(); ++i)
                words[i] += (*source)[group + i];
            mix(words);
            for (std::size_t i = 0; i < words.size(); ++i)
                m_memory[group + i] = words[i];
        }
    }
    generate();
}

std::uint32_t FIsaacGenerator::next()
{
    if (m_count == 0)
        generate();
    return m_results[--m_count];
}

void FIsaacGenerator::generate()
{
    constexpr int k_shifts[] = {13, -6, 2, -16};
    m_b += ++m_c;
    for (std::size_t i = 0; i < k_size; ++i) {
        const std::uint32_t x = m_memory[i];
        m_a = (m_a ^ shifted(m_a, k_shifts[i % 4])) + m_memory[(i + k_size / 2) % k_size];
        m_memory[i] = m_memory[(x >> 2) % k_size] + m_a + m_b;
        m_results[i] = m_b = m_memory[(m_memory[i] >> 10) % k_size] + x;
    }
    m_count = k_size;
}
