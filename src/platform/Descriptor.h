#pragma once

#include <utility>

namespace platform {

/// Owns a file or socket descriptor.
class Descriptor {
public:
    explicit Descriptor(int value = -1) : m_value(value) {}
    Descriptor(Descriptor&& other) noexcept : m_value(std::exchange(other.m_value, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept
    {
        std::swap(m_value, other.m_value);
        return *this;
    }
    ~Descriptor();

    int get() const { return m_value; }
    /// Hands the descriptor to the caller, who closes it.
    int release() { return std::exchange(m_value, -1); }
    explicit operator bool() const { return m_value >= 0; }

    /// True as soon as a read, or a write, would not block.
    bool waitReadable(int milliseconds) const;
    bool waitWritable(int milliseconds) const;

private:
    int m_value;
};

} // namespace platform
