#include "platform/XKeysHeldElsewhere.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <utility>

namespace platform {

void XKeysHeldElsewhere::listen()
{
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void XKeysHeldElsewhere::note(const SDL_SysWMmsg& message)
{
    if (message.subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& event = message.msg.x11.event;
    switch (event.type) {
    case FocusIn:
        // Not a grab that took the keys for a moment and gave them back, nor the focus coming up from a window within.
        m_focusCame = (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed) &&
                      event.xfocus.detail != NotifyInferior;
        break;
    case KeymapNotify:
        // It also follows the pointer coming in, with what the player holds down here.
        if (std::exchange(m_focusCame, false)) {
            for (std::size_t code = 0; code < m_keys.size(); ++code)
                m_keys[code] = (static_cast<unsigned char>(event.xkeymap.key_vector[code / 8]) >> (code % 8)) & 1;
        }
        break;
    case KeyPress: m_nextPressHeld = m_keys.test(event.xkey.keycode % m_keys.size()); break;
    case KeyRelease: m_keys.reset(event.xkey.keycode % m_keys.size()); break;
    default: break;
    }
}

bool XKeysHeldElsewhere::takeNextPress()
{
    return std::exchange(m_nextPressHeld, false);
}

} // namespace platform
