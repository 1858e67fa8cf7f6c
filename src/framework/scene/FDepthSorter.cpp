#include "framework/scene/FDepthSorter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <utility>

namespace {

std::uint32_t byteOf(float key, std::size_t byte)
{
    return std::bit_cast<std::uint32_t>(key) >> (8 * byte) & 0xFF;
}

} // namespace

void FDepthSorter::reset(std::size_t capacity)
{
    m_count = 0;
    m_minimumKey = k_noKey;
    grow(capacity);
}

void FDepthSorter::grow(std::size_t capacity)
{
    if (m_keys.size() >= capacity)
        return;
    m_keys.resize(capacity);
    m_objects.resize(capacity);
    m_sorted.resize(capacity);
    m_scratch.resize(capacity);
}

void FDepthSorter::add(float key, FSceneObject* object)
{
    // More than the reset made room for still sorts.
    if (m_count == m_keys.size())
        grow(std::max<std::size_t>(2 * m_count, 16));
    m_keys[m_count] = key;
    m_objects[m_count] = object;
    ++m_count;
    m_minimumKey = std::min(m_minimumKey, key);
}

void FDepthSorter::sort()
{
    if (m_count == 0)
        return;
    // Non-negative floats are in the order of their bits read as whole numbers. A key that is no number stays one,
    // and its bits put it after all the others.
    m_minimumKey = std::abs(m_minimumKey);
    const std::span<float> keys = std::span(m_keys).first(m_count);
    for (float& key : keys)
        key += m_minimumKey;

    for (auto& histogram : m_histograms)
        histogram.fill(0);
    for (const float key : keys)
        for (std::size_t byte = 0; byte < k_passes; ++byte)
            ++m_histograms[byte][byteOf(key, byte)];
    // Each count becomes the place where the first key of its value goes.
    for (auto& histogram : m_histograms) {
        std::uint32_t place = 0;
        for (std::uint32_t& bucket : histogram)
            place += std::exchange(bucket, place);
    }

    // One counting pass for each byte, between the two lists, which keeps the order of what the byte finds equal; the
    // last pass ends in the sorted list.
    for (std::uint32_t entry = 0; entry < m_count; ++entry)
        m_scratch[m_histograms[0][byteOf(m_keys[entry], 0)]++] = entry;
    for (std::size_t byte = 1; byte < k_passes; ++byte) {
        std::vector<std::uint32_t>& from = byte % 2 ? m_scratch : m_sorted;
        std::vector<std::uint32_t>& to = byte % 2 ? m_sorted : m_scratch;
        for (std::size_t i = 0; i < m_count; ++i) {
            const std::uint32_t entry = from[i];
            to[m_histograms[byte][byteOf(m_keys[entry], byte)]++] = entry;
        }
    }
}
