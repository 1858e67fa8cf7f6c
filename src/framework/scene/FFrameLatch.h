#pragma once

#include <cstdint>
#include <utility>

/// For what several models or emitters share and only one of them may step or draw in a frame: the first to take it
/// in a frame does. In frame 0, where frames are not counted, every one does.
class FFrameLatch {
public:
    bool take(std::uint64_t frame) { return frame == 0 || std::exchange(m_frame, frame) != frame; }

private:
    std::uint64_t m_frame = 0;
};
