#pragma once

#include <array>
#include <cstdint>
#include <vector>

class FSceneObject;

/// Puts the models of one frame in the order of their depth keys, nearest first; models of equal keys keep the order
/// in which they came. The keys are first all moved up by the size of the smallest, so that none is negative, and then
/// sorted by their bits a byte at a time: keys that that move makes equal, being too close for the precision left at
/// that size, keep their order too. Its storage only grows, so that a scene of steady size allocates nothing from
/// frame to frame.
class FDepthSorter {
public:
    /// Forgets the entries, and makes room for as many as `capacity`.
    void reset(std::size_t capacity);
    void add(float key, FSceneObject* object);
    void sort();

    std::size_t count() const { return m_count; }
    /// The i-th in sorted order, once sorted.
    FSceneObject* at(std::size_t i) const { return m_objects[m_sorted[i]]; }
    /// The place in which the i-th in sorted order was added.
    std::uint32_t entryAt(std::size_t i) const { return m_sorted[i]; }
    /// The key of the entry added in that place; once sorted, moved up by the size of the smallest.
    float keyOf(std::size_t entry) const { return m_keys[entry]; }
    /// The smallest key added since the reset; once sorted, its size, by which every key has moved.
    float minimumKey() const { return m_minimumKey; }

private:
    static constexpr float k_noKey = 1.0e18f;
    static constexpr std::size_t k_passes = 4;

    void grow(std::size_t capacity);

    /// All four have the same length, the capacity; the first `m_count` are in use.
    std::vector<float> m_keys;
    std::vector<FSceneObject*> m_objects;
    std::vector<std::uint32_t> m_sorted;
    std::vector<std::uint32_t> m_scratch;
    std::size_t m_count = 0;
    float m_minimumKey = k_noKey;
    /// For each byte of the keys, the least significant first: how many keys have each value of it.
    std::array<std::array<std::uint32_t, 256>, k_passes> m_histograms{};
};
