#pragma once

#include <atomic>
#include <cstdint>

/// One walk of the widget tree's update. Passes opened inside another share its number, by which an effect that is
/// reached twice (through its container and through a group) knows that it has already had this frame's time.
class FUpdatePass {
public:
    FUpdatePass()
    {
        if (s_depth++ == 0)
            s_number = ++s_count;
    }
    ~FUpdatePass() { --s_depth; }
    FUpdatePass(const FUpdatePass&) = delete;
    FUpdatePass& operator=(const FUpdatePass&) = delete;

    std::uint64_t number() const { return s_number; }

private:
    static inline std::atomic<std::uint64_t> s_count = 0;
    static inline thread_local std::uint64_t s_number = 0;
    static inline thread_local int s_depth = 0;
};
