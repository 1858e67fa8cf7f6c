#pragma once

#include <bitset>

struct SDL_SysWMmsg;

namespace platform {

/// The keys that were held down for another window as this one took the focus, and have been held since. X goes on
/// repeating such a key here, and SDL, which had not seen it go down, takes its first repeat for a press: an Enter
/// meant for another program would confirm what the game asks. X's own events tell of them, and of which key each
/// press is, where SDL passes those events on.
class XKeysHeldElsewhere {
public:
    /// Asks SDL to pass on the system's events.
    static void listen();

    /// Takes note of what one of those events says of the focus and the keys.
    void note(const SDL_SysWMmsg& message);
    /// Whether the press that SDL tells next is of one of those keys, as its event has said. Asked once for each.
    bool takeNextPress();

private:
    /// By X's key codes.
    std::bitset<256> m_keys;
    /// X tells which keys are down just after it has given the focus.
    bool m_focusCame = false;
    bool m_nextPressHeld = false;
};

} // namespace platform
