#pragma once

#include <array>
#include <cstddef>

/// Four keys over a particle's life, from age 0 to 1, joined by straight segments that are worked out when the keys
/// are set. The last key's own time is never read: its segment ends at age 1.
template <class Value>
class FParticleCurve {
public:
    static constexpr std::size_t k_keys = 4;

    void set(const std::array<Value, k_keys>& values, const std::array<float, k_keys>& times)
    {
        m_values = values;
        m_times = times;
        for (std::size_t k = 0; k + 1 < k_keys; ++k) {
            m_slopes[k] = divided(minus(values[k + 1], values[k]), times[k + 1] - times[k]);
            m_intercepts[k] = minus(values[k], scaled(m_slopes[k], times[k]));
        }
    }

    Value at(float age) const
    {
        if (age <= 0)
            return m_values[0];
        for (std::size_t k = 0; k + 1 < k_keys; ++k)
            if (age < (k + 1 < k_keys - 1 ? m_times[k + 1] : 1.0f))
                return plus(scaled(m_slopes[k], age), m_intercepts[k]);
        return m_values[k_keys - 1];
    }

    const std::array<Value, k_keys>& values() const { return m_values; }
    const std::array<float, k_keys>& times() const { return m_times; }

private:
    static float minus(float a, float b) { return a - b; }
    static float plus(float a, float b) { return a + b; }
    static float scaled(float a, float s) { return a * s; }
    static float divided(float a, float d) { return a / d; }
    template <std::size_t N>
    static std::array<float, N> minus(std::array<float, N> a, const std::array<float, N>& b)
    {
        for (std::size_t i = 0; i < N; ++i)
            a[i] -= b[i];
        return a;
    }
    template <std::size_t N>
    static std::array<float, N> plus(std::array<float, N> a, const std::array<float, N>& b)
    {
        for (std::size_t i = 0; i < N; ++i)
            a[i] += b[i];
        return a;
    }
    template <std::size_t N>
    static std::array<float, N> scaled(std::array<float, N> a, float s)
    {
        for (float& component : a)
            component *= s;
        return a;
    }

    template <std::size_t N>
    static std::array<float, N> divided(std::array<float, N> a, float d)
    {
        for (float& component : a)
            component /= d;
        return a;
    }

    std::array<Value, k_keys> m_values{};
    std::array<float, k_keys> m_times{};
    std::array<Value, k_keys - 1> m_slopes{};
    std::array<Value, k_keys - 1> m_intercepts{};
};
