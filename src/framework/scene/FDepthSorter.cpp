#include "framework/scene/FDepthSorter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

void FDepthSorter::reset(std::size_t capacity)
{
    m_entries.clear();
    m_entries.reserve(capacity);
    m_sorted.reserve(capacity);
    m_minimumKey = k_noKey;
}

void FDepthSorter::add(float key, FSceneObject* object)
{
    m_entries.push_back({key, object});
    m_minimumKey = std::min(m_minimumKey, key);
}

void FDepthSorter::sort()
{
    // A stable sort counts in no fixed width, so that any number of models sorts right.
    m_sorted.resize(m_entries.size());
    std::iota(m_sorted.begin(), m_sorted.end(), 0u);
    // A key that is no number would break the order of all the others: it goes last.
    std::ranges::stable_sort(m_sorted, {}, [this](std::uint32_t entry) {
        const float key = m_entries[entry].key;
        return std::isnan(key) ? std::numeric_limits<float>::infinity() : key;
    });
}
