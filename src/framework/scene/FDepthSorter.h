#pragma once

#include <cstdint>
#include <vector>

class FSceneObject;

/// Puts the models of one frame in the order of their depth keys, nearest first; models of equal keys keep the order
/// in which they came. Its storage only grows, so that a scene of steady size allocates nothing from frame to frame.
class FDepthSorter {
public:
    /// Forgets the entries, and makes room for as many as `capacity`.
    void reset(std::size_t capacity);
    void add(float key, FSceneObject* object);
    void sort();

    std::size_t count() const { return m_entries.size(); }
    /// The i-th in sorted order, once sorted.
    FSceneObject* at(std::size_t i) const { return m_entries[m_sorted[i]].object; }
    /// The place in which the i-th in sorted order was added.
    std::uint32_t entryAt(std::size_t i) const { return m_sorted[i]; }
    /// The smallest key added since the reset.
    float minimumKey() const { return m_minimumKey; }

private:
    struct Entry {
        float key;
        FSceneObject* object;
    };

    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_sorted;
    float m_minimumKey = k_noKey;

    static constexpr float k_noKey = 1.0e18f;
};
