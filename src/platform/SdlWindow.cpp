#include "platform/SdlWindow.h"

#include "platform/Descriptor.h"
#include "platform/NativeDesktop.h"
#include "platform/XErrors.h"
#include "platform/XIcon.h"
#include "platform/XMonitors.h"

#include <SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::atomic<bool> terminationRequested = false;
std::atomic<bool> eventsArePolled = false;

/// How far apart, in the picture's pixels, the two presses of a double click may be along each axis: what SDL takes
/// at the picture's own size.
constexpr int k_doubleClickDistance = 32;

/// A request to end is taken at the next look at the events, so that the game closes as it does for the window's
/// close button. Before the first look, or when the last request was never taken, nothing would ever act on it.
void onTerminationSignal(int signal)
{
    // A box that is up would hold the game until it is answered.
    endMessageBoxes();
    if (!eventsArePolled || terminationRequested)
        _exit(128 + signal);
    terminationRequested = true;
}

/// Why the window cannot open when too few descriptors are left to reach the display with: X and OpenGL need
/// several, and SDL then tells of no display at all. None when there are enough.
std::optional<std::string> descriptorShortage()
{
    constexpr std::size_t k_enough = 16;
    std::vector<Descriptor> probes;
    while (probes.size() < k_enough) {
        Descriptor probe(open("/dev/null", O_RDONLY | O_CLOEXEC));
        if (!probe)
            break;
        probes.push_back(std::move(probe));
    }
    if (probes.size() == k_enough || (errno != EMFILE && errno != ENFILE))
        return {};
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return fmt::format("too few file descriptors are left to reach the display: {} of the {} that the game may "
                       "have open are free",
                       probes.size(), limit.rlim_cur);
}

/// The failure to open the window, saying what failed.
std::runtime_error windowFailure(const std::string& told, const std::string& cause)
{
    if (const auto shortage = descriptorShortage())
        return std::runtime_error(fmt::format("The window could not be opened: {} ({})", *shortage, cause));
    return std::runtime_error(told + cause);
}

/// Caught rather than ignored, so that the programs that the game starts get the signal's usual end.
void onBrokenPipe(int /*signal*/) {}

/// The keypad's keys as they move and delete, standing for the keys that do. They type their digits and point, which
/// come as text, only with Num Lock on and no Shift held; Shift with the lock on makes them move again.
KeyCode toKeypadKeyCode(SDL_Keycode key)
{
    switch (key) {
    case SDLK_KP_4: return k_keyLeft;
    case SDLK_KP_6: return k_keyRight;
    case SDLK_KP_8: return k_keyUp;
    case SDLK_KP_2: return k_keyDown;
    case SDLK_KP_9: return k_keyPageUp;
    case SDLK_KP_3: return k_keyPageDown;
    case SDLK_KP_PERIOD: return k_keyDelete;
    case SDLK_KP_0: return k_keyInsert;
    default: return 0;
    }
}

/// 0 for a key that types a character, or means nothing to the game.
KeyCode toKeyCode(const SDL_Keysym& key)
{
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12)
        return static_cast<KeyCode>(k_keyF1 + key.sym - SDLK_F1);
    if (const bool typesDigits = (key.mod & KMOD_NUM) && !(key.mod & KMOD_SHIFT); !typesDigits)
        if (const KeyCode keypad = toKeypadKeyCode(key.sym))
            return keypad;
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_EXECUTE: return k_keyEnter;
    case SDLK_ESCAPE: return k_keyEscape;
    case SDLK_LEFT: return k_keyLeft;
    case SDLK_RIGHT: return k_keyRight;
    case SDLK_UP: return k_keyUp;
    case SDLK_DOWN: return k_keyDown;
    case SDLK_PAGEUP: return k_keyPageUp;
    case SDLK_PAGEDOWN: return k_keyPageDown;
    case SDLK_BACKSPACE: return k_keyBackspace;
    case SDLK_DELETE: return k_keyDelete;
    case SDLK_INSERT: return k_keyInsert;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return k_keyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return k_keyControl;
    case SDLK_LALT:
    case SDLK_RALT: return k_keyAlt;
    case SDLK_TAB: return key.mod & KMOD_LSHIFT ? k_keyShiftTab : k_keyTab;
    default: return 0;
    }
}

std::optional<PointerButton> toButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return PointerButton::k_left;
    case SDL_BUTTON_RIGHT: return PointerButton::k_right;
    case SDL_BUTTON_MIDDLE: return PointerButton::k_middle;
    default: return {};
    }
}

/// The characters of a UTF-8 text, each as its key code, leaving out those that do not fit one.
std::vector<KeyCode> charactersOf(std::string_view text)
{
    std::vector<KeyCode> characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        std::size_t next = at + 1;
        for (; next < at + length && next < text.size(); ++next) {
            const auto byte = static_cast<unsigned char>(text[next]);
            if ((byte & 0xC0) != 0x80)
                break;
            character = character << 6 | (byte & 0x3F);
        }
        if (length != 0 && next == at + length && character <= 0xFFFF)
            characters.push_back(static_cast<KeyCode>(character));
        at = next;
    }
    return characters;
}

/// The widths of the frame that a window manager has put round a window's client area: none until it has put one.
struct Frame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

Frame frameOf(SDL_Window* window)
{
    Frame frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return {};
    return frame;
}

/// The place of SDL's screen that the window is on. None when SDL cannot tell.
std::optional<FRect> displayOf(SDL_Window* window)
{
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
        return {};
    return FRect::at({bounds.x, bounds.y}, {bounds.w, bounds.h});
}

/// The monitor that holds the window's middle, where that is not SDL's screen as SDL has it but lies over it: a part of
/// it, where the display parts the screen into several, or the screen at the resolution that the desktop has since
/// set, which SDL goes on telling of as it was when the game started. None where it is that screen, or lies elsewhere.
std::optional<FRect> partOf(SDL_Window* window)
{
    const auto screen = displayOf(window);
    const auto monitor = screen ? xMonitorOf(window) : std::nullopt;
    if (!monitor || *monitor == *screen || screen->intersected(*monitor).isEmpty())
        return {};
    return monitor;
}

/// The place of the screen that the window is on, which full screen covers. None when SDL cannot tell.
std::optional<FRect> screenOf(SDL_Window* window)
{
    if (const auto monitor = partOf(window))
        return monitor;
    return displayOf(window);
}

/// The cursor with each pixel made a square of `times` pixels a side, so that it keeps its size beside the picture that
/// the window scales; its hotspot is the middle of its pixel's square.
CursorImage magnified(const CursorImage& image, int times)
{
    const auto [width, height] = image.size;
    CursorImage large{.size = {width * times, height * times},
                      .hotspot = {image.hotspot.x * times + times / 2, image.hotspot.y * times + times / 2}};
    large.pixels.reserve(static_cast<std::size_t>(large.size.width * large.size.height));
    for (int y = 0; y < large.size.height; ++y) {
        for (int x = 0; x < large.size.width; ++x)
            large.pixels.push_back(image.pixels[static_cast<std::size_t>(y / times * width + x / times)]);
    }
    return large;
}

/// Under Wayland, SDL hands each cursor's picture to the compositor through a file that it makes in the user's runtime
/// folder and leaves there, after the game too: one more at each change of cursor, in a folder that is kept in memory
/// until the player logs out. While one lives, the files that come there are noted, and their names removed as it
/// ends; what SDL and the compositor have open of them stays as it is. Nothing opens such a file again by its name, so
/// one that another program made meanwhile loses nothing either.
class CursorFilesRemoved {
public:
    CursorFilesRemoved()
    {
        const char* folder = SDL_getenv("XDG_RUNTIME_DIR");
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!folder || !driver || std::string_view(driver) != "wayland")
            return;
        m_folder = folder;
        m_before = files();
    }
    ~CursorFilesRemoved()
    {
        if (m_folder.empty())
            return;
        std::error_code ignored;
        for (const std::filesystem::path& file : files())
            if (!m_before.contains(file))
                std::filesystem::remove(file, ignored);
    }
    CursorFilesRemoved(const CursorFilesRemoved&) = delete;
    CursorFilesRemoved& operator=(const CursorFilesRemoved&) = delete;

private:
    std::set<std::filesystem::path> files() const
    {
        std::set<std::filesystem::path> found;
        std::error_code failure;
        for (std::filesystem::directory_iterator entry(m_folder, failure), end; !failure && entry != end;
             entry.increment(failure)) {
            if (entry->path().filename().string().starts_with("sdl-shared-"))
                found.insert(entry->path());
        }
        return found;
    }

    std::filesystem::path m_folder;
    std::set<std::filesystem::path> m_before;
};

} // namespace

bool startVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // With no display SDL falls back on a driver that shows nothing, where the game would run unseen for ever.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver != "offscreen" && driver != "dummy") || SDL_getenv("SDL_VIDEODRIVER"))
        return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("neither X11 nor Wayland is available");
    return false;
}

SdlWindow::SdlWindow()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    std::signal(SIGINT, onTerminationSignal);
    std::signal(SIGTERM, onTerminationSignal);
    // A hang-up comes when the player logs out or the terminal that started the game goes: it ends the game as the
    // other two do, with its saves. A game started to outlive its terminal goes on ignoring it.
    if (std::signal(SIGHUP, onTerminationSignal) == SIG_IGN)
        std::signal(SIGHUP, SIG_IGN);
    // The log goes on to whatever reads it. When that has gone, as it may as the player logs out, a line written to
    // it is lost, and must not end the game before it saves.
    std::signal(SIGPIPE, onBrokenPipe);
}

SdlWindow::~SdlWindow()
{
    SdlWindow::close();
    SDL_Quit();
    // Nothing looks at the events of a window that has gone: a signal from here on ends the program itself.
    eventsArePolled = false;
    terminationRequested = false;
}

bool SdlWindow::open(const std::string& title, FSize pictureSize, WindowStyle style)
{
    if (!startVideo())
        throw windowFailure("There is no display to open the window on: ", SDL_GetError());
    m_pictureSize = pictureSize;
    // SDL tries the driver out as the first window is made. What the display refuses of that is left for the context
    // to meet, which then says why it cannot be had.
    std::optional<XErrorsNoted> xErrors(std::in_place);
    // For a picture that is drawn straight into the window. The software driver fills a framebuffer without a depth
    // buffer by quicker code, but that code draws wrong frames once the window has been presented or read back. Many
    // an adapter has depth buffers of 16 bits at most at 16-bit colour: a window with one of those is still drawn
    // into, and the 3D goes through a depth buffer of the device's own.
    bool covering = false;
    for (const int depthBits : {24, 16}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        covering = style == WindowStyle::k_fullScreen && openCoveringScreen(title);
        if (covering)
            m_windowedSize = pictureSize;
        else if ((m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              pictureSize.width, pictureSize.height, SDL_WINDOW_OPENGL))) {
            centerOnMonitor(partOf(m_window));
            fitScreen();
        }
        if (m_window)
            break;
    }
    m_fitWithFrame = m_window && !hasFrame();
    if (!m_window) {
        const std::string cause = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw windowFailure("The window could not be opened: ", cause);
    }
    fillWithBlack(m_window, true);
    // Opened over the whole of a screen that the display parts into monitors, it takes one of them instead.
    if (covering && clientSize() != screenSize())
        setStyle(WindowStyle::k_fullScreen);
    XErrorsNoted::waitForAnswers(m_window);
    xErrors.reset();
    m_loss = std::make_unique<XWindowLossNoted>(m_window);
    applyIcon();
    // SDL keeps its hints from a window before.
    m_doubleClickDistance = 0;
    scaleDoubleClickDistance();
    XKeysHeldElsewhere::listen();
    SDL_StartTextInput();
    return covering || style == WindowStyle::k_fixed || setStyle(style);
}

bool SdlWindow::openCoveringScreen(const std::string& title)
{
    // An open window that is asked to take the screen waits up to a tenth of a second for the window manager to move
    // it, and all of that when `coverScreen` has already put it there; a window that opens in full screen waits for
    // nothing. It opens in the screen's place too, for where there is no window manager.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(0, &screen) != 0)
        return false;
    m_window = SDL_CreateWindow(title.c_str(), screen.x, screen.y, screen.w, screen.h,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP);
    return m_window != nullptr;
}

void SdlWindow::close()
{
    if (!m_window)
        return;
    setCursor(nullptr);
    if (m_loss)
        m_loss->tellUnmapped();
    SDL_DestroyWindow(std::exchange(m_window, nullptr));
    m_loss.reset();
    m_pending.clear();
    m_heldButtons = m_swallowedPresses = 0;
    m_windowedSize.reset();
    m_windowedPosition.reset();
    m_coveredByManager = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<WindowEvent> SdlWindow::pollEvent()
{
    eventsArePolled = true;
    if (terminationRequested.exchange(false))
        return WindowEvent{WindowEvent::k_closeRequested};
    if (m_loss && m_loss->isNewlyLost())
        return WindowEvent{WindowEvent::k_closeRequested};
    if (auto pending = takePending())
        return pending;
    for (SDL_Event event; m_window && SDL_PollEvent(&event);) {
        // A window manager tells the frame's size only once it has put the window in one.
        if (m_fitWithFrame && hasFrame()) {
            m_fitWithFrame = false;
            fitScreen();
        }
        if (const auto translated = translate(event))
            return translated;
    }
    return {};
}

std::optional<WindowEvent> SdlWindow::translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: return WindowEvent{WindowEvent::k_closeRequested};
    case SDL_WINDOWEVENT: return translateWindowEvent(event.window);
    case SDL_MOUSEMOTION: return translateMotion(event.motion);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return translateButton(event.button);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return translateKey(event.key);
    case SDL_TEXTINPUT: return translateText(event.text.text);
    case SDL_SYSWMEVENT: m_keysHeldElsewhere.note(*event.syswm.msg); return {};
    default: return {};
    }
}

std::optional<WindowEvent> SdlWindow::translateWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_LEAVE: return WindowEvent{WindowEvent::k_pointerLeave};
    case SDL_WINDOWEVENT_FOCUS_GAINED: return noteFocus(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return noteFocus(false);
    case SDL_WINDOWEVENT_MINIMIZED: return noteMinimized(true);
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return noteMinimized(false);
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        confinePointer(m_confinement);
        if (m_cursorImage && cursorScale() != m_cursorScale)
            applyCursor();
        scaleDoubleClickDistance();
        return WindowEvent{WindowEvent::k_resized};
    default: return {};
    }
}

std::optional<WindowEvent> SdlWindow::translateMotion(const SDL_MouseMotionEvent& event)
{
    m_lastPointer = {event.x, event.y};
    // A press that SDL took for no change (see noteFocus) shows once the pointer moves with it held, a step or so from
    // where it went down. It is told then, so that a drag begins where the player took hold and is not taken for a
    // click where it ends.
    const Uint32 taken = m_swallowedPresses ? m_swallowedPresses & SDL_GetGlobalMouseState(nullptr, nullptr) : 0;
    for (const Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT}) {
        if (taken & SDL_BUTTON(button))
            m_pending.push_back({WindowEvent::k_pointerDown, toPicture(m_lastPointer), *toButton(button)});
    }
    m_heldButtons |= taken;
    m_swallowedPresses &= ~taken;
    m_pending.push_back({WindowEvent::k_pointerMove, toPicture(m_lastPointer)});
    return takePending();
}

std::optional<WindowEvent> SdlWindow::translateButton(const SDL_MouseButtonEvent& event)
{
    const auto button = toButton(event.button);
    if (!button)
        return {};
    m_lastPointer = {event.x, event.y};
    const Uint32 mask = SDL_BUTTON(event.button);
    const WindowEvent pressed{WindowEvent::k_pointerDown, toPicture(m_lastPointer), *button, 0, event.clicks > 1};
    const WindowEvent released{WindowEvent::k_pointerUp, toPicture(m_lastPointer), *button};
    if (event.state == SDL_PRESSED) {
        m_swallowedPresses &= ~mask;
        // SDL keeps the buttons of a touch apart from the mouse's: a finger on the screen while the mouse holds the
        // same button down is no second press, which would press what is held again.
        if (std::exchange(m_heldButtons, m_heldButtons | mask) & mask)
            return {};
        return pressed;
    }
    if (std::exchange(m_heldButtons, m_heldButtons & ~mask) & mask) {
        m_pending.push_back(released);
    } else if (std::exchange(m_swallowedPresses, m_swallowedPresses & ~mask) & mask) {
        m_pending.push_back(pressed);
        m_pending.push_back(released);
    } // Else its press was let go as the window lost the focus, and told as let go then; or else it never came.
    // A finger lifted points at nothing, and leaves nothing lit where it was.
    if (event.which == SDL_TOUCH_MOUSEID && !m_pending.empty() && m_pending.back().kind == WindowEvent::k_pointerUp)
        m_pending.push_back({WindowEvent::k_pointerLeave});
    return takePending();
}

std::optional<WindowEvent> SdlWindow::noteFocus(bool focused)
{
    if (focused) {
        // A button let go over another window leaves SDL holding it, which then takes the next press for no change;
        // its release alone would come. So that release is a whole click.
        m_swallowedPresses = SDL_GetMouseState(nullptr, nullptr) & ~SDL_GetGlobalMouseState(nullptr, nullptr);
        return WindowEvent{WindowEvent::k_activated};
    }
    // What the pointer held is let go where it last was: its release may go to the window that took the focus, and a
    // drag that went on would follow the pointer when it comes back, with the button up.
    for (const Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT}) {
        if (m_heldButtons & SDL_BUTTON(button))
            m_pending.push_back({WindowEvent::k_pointerUp, toPicture(m_lastPointer), *toButton(button)});
    }
    m_heldButtons = 0;
    m_pending.push_back({WindowEvent::k_deactivated});
    return takePending();
}

std::optional<WindowEvent> SdlWindow::takePending()
{
    if (m_pending.empty())
        return {};
    const WindowEvent event = m_pending.front();
    m_pending.pop_front();
    return event;
}

std::optional<WindowEvent> SdlWindow::noteMinimized(bool minimized)
{
    if (std::exchange(m_minimized, minimized) == minimized)
        return {};
    return WindowEvent{minimized ? WindowEvent::k_minimized : WindowEvent::k_restored};
}

std::optional<WindowEvent> SdlWindow::translateKey(const SDL_KeyboardEvent& event)
{
    if (event.state == SDL_RELEASED) {
        m_lastPressRepeated = false;
        const auto held = m_heldKeys.extract(event.keysym.scancode);
        return held ? std::optional(WindowEvent{.kind = WindowEvent::k_keyRelease, .key = held.mapped()})
                    : std::nullopt;
    }
    m_lastPressed = event.keysym.scancode;
    m_lastPressRepeated = event.repeat;
    // Neither it nor its release is the game's, which has not seen it go down.
    m_lastPressHeldElsewhere = m_keysHeldElsewhere.takeNextPress();
    if (m_lastPressHeldElsewhere)
        return {};
    const KeyCode key = toKeyCode(event.keysym);
    if (!key)
        return {};
    m_heldKeys[m_lastPressed] = key;
    return WindowEvent{.kind = event.repeat ? WindowEvent::k_keyRepeat : WindowEvent::k_keyPress, .key = key};
}

std::optional<WindowEvent> SdlWindow::translateText(const char* text)
{
    if (m_lastPressHeldElsewhere)
        return {};
    // An input method may hand over several characters at once, a dead key and the letter that it could not take, or
    // a word; each is typed in turn, and all but the last let go at once, since only the last is the key still held.
    std::vector<KeyCode> keys = charactersOf(text);
    std::erase_if(keys, [](KeyCode key) { return !key || !isCharacter(key); });
    if (keys.empty())
        return {};
    const auto kind = m_lastPressRepeated ? WindowEvent::k_keyRepeat : WindowEvent::k_keyPress;
    for (std::size_t index = 1; index < keys.size(); ++index) {
        m_pending.push_back({.kind = WindowEvent::k_keyRelease, .key = keys[index - 1]});
        m_pending.push_back({.kind = kind, .key = keys[index]});
    }
    m_heldKeys[m_lastPressed] = keys.back();
    return WindowEvent{.kind = kind, .key = keys.front()};
}

bool SdlWindow::setStyle(WindowStyle style)
{
    const bool fullScreen = style == WindowStyle::k_fullScreen;
    const bool wasFullScreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullScreen && wasFullScreen) {
        // Asked again, a full-screen window takes the screen's place as it now is, which it can only do as a window.
        if (clientSize() == screenSize())
            return true;
        SDL_SetWindowFullscreen(m_window, 0);
    }
    if (fullScreen)
        coverScreen(!wasFullScreen);
    if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        if (fullScreen && !wasFullScreen)
            uncoverScreen();
        return false;
    }
    if (!fullScreen && wasFullScreen)
        uncoverScreen();
    SDL_SetWindowResizable(m_window, style == WindowStyle::k_resizable ? SDL_TRUE : SDL_FALSE);
    return true;
}

void SdlWindow::coverScreen(bool wasInWindow)
{
    // Filling the screen is the window manager's to grant; with none, nobody would, and SDL would still report the
    // screen's size. So the window first takes the screen's place itself, unless a window manager has put it in a
    // frame. That, and where the frame is, are asked of X: SDL knows of the frame only from the window manager's events
    // as far as they have been handled, and just after the window has come back from full screen it still has none.
    const auto frameCorner = xFrameCornerOf(m_window);
    if (!m_windowedSize) {
        FSize size;
        SDL_GetWindowSize(m_window, &size.width, &size.height);
        m_windowedSize = size;
        // The frame's place rather than the client area's: the window is put back while it has no frame, so that
        // the frame comes back where it was, and the client area within it.
        FPoint position;
        SDL_GetWindowPosition(m_window, &position.x, &position.y);
        m_windowedPosition = frameCorner.value_or(position);
    }
    // A window manager, which has put the window in a frame, puts it there itself as soon as full screen is asked
    // for. Put there first, the window would wait a tenth of a second for a move that has already happened, showing
    // the old picture in a corner of the screen meanwhile; and it would come back from full screen at the screen's
    // size, which that window manager would keep as its place in a window, before it is put back. Asked again in full
    // screen, the window first takes the screen's place as it now is, where that window manager would keep the old.
    m_coveredByManager = wasInWindow && frameCorner;
    if (m_coveredByManager)
        return;
    if (const auto screen = screenOf(m_window)) {
        SDL_SetWindowPosition(m_window, screen->left, screen->top);
        SDL_SetWindowSize(m_window, screen->width(), screen->height());
    }
}

void SdlWindow::uncoverScreen()
{
    // Back where it was, or in the middle of the screen for a window that opened over it.
    if (const auto size = std::exchange(m_windowedSize, std::nullopt)) {
        const int centered = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(SDL_GetWindowDisplayIndex(m_window)));
        const FPoint position = std::exchange(m_windowedPosition, std::nullopt).value_or(FPoint{centered, centered});
        // The window manager that took the screen for the window puts it back itself, in the place and at the size
        // that it had. Put back by the game as well, it would wait a tenth of a second for each move that the window
        // manager has made or is about to make, whatever SDL has heard of them yet, showing what was in that part of
        // the screen meanwhile.
        if (std::exchange(m_coveredByManager, false))
            return;
        const auto monitor = partOf(m_window);
        SDL_SetWindowSize(m_window, size->width, size->height);
        SDL_SetWindowPosition(m_window, position.x, position.y);
        if (position.x == centered) {
            centerOnMonitor(monitor);
            fitScreen();
            m_fitWithFrame = !hasFrame();
        }
    }
}

void SdlWindow::centerOnMonitor(const std::optional<FRect>& monitor)
{
    // SDL centres the window on the whole of its screen, which would put it across the gap between two monitors.
    if (!monitor)
        return;
    const FSize size = clientSize();
    SDL_SetWindowPosition(m_window, monitor->left + (monitor->width() - size.width) / 2,
                          monitor->top + (monitor->height() - size.height) / 2);
}

bool SdlWindow::hasFrame() const
{
    const Frame frame = frameOf(m_window);
    return frame.top + frame.left + frame.bottom + frame.right > 0;
}

void SdlWindow::fitScreen()
{
    // A window larger than the room that its screen leaves it, frame and all, would put the picture's edges, and the
    // buttons there, out of reach: it takes the largest size of the picture's shape that fits, in the middle.
    const int display = SDL_GetWindowDisplayIndex(m_window);
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(display, &area) != 0)
        return;
    if (const auto monitor = partOf(m_window)) {
        const FRect room = FRect::at({area.x, area.y}, {area.w, area.h}).intersected(*monitor);
        area = {room.left, room.top, room.width(), room.height()};
    }
    const Frame frame = frameOf(m_window);
    const FSize room{area.w - frame.left - frame.right, area.h - frame.top - frame.bottom};
    const FSize size = clientSize();
    if ((size.width <= room.width && size.height <= room.height) || room.isEmpty())
        return;
    const FSize fitted = fitWithin(m_pictureSize, room);
    SDL_SetWindowSize(m_window, fitted.width, fitted.height);
    SDL_SetWindowPosition(m_window, area.x + frame.left + (room.width - fitted.width) / 2,
                          area.y + frame.top + (room.height - fitted.height) / 2);
}

void SdlWindow::setClientSize(FSize size)
{
    SDL_SetWindowSize(m_window, size.width, size.height);
}

FSize SdlWindow::screenSize() const
{
    if (const auto screen = m_window ? screenOf(m_window) : std::nullopt)
        return screen->size();
    return m_pictureSize;
}

FSize SdlWindow::clientSize() const
{
    FSize size = m_pictureSize;
    if (m_window)
        SDL_GetWindowSize(m_window, &size.width, &size.height);
    return size;
}

void SdlWindow::show()
{
    SDL_ShowWindow(m_window);
}

void SdlWindow::bringToFront()
{
    SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void SdlWindow::minimize()
{
    SDL_MinimizeWindow(m_window);
}

void SdlWindow::setIcon(std::vector<IconImage> images)
{
    m_icon = std::move(images);
    applyIcon();
}

void SdlWindow::applyIcon()
{
    if (!m_window || m_icon.empty())
        return;
    // SDL takes one picture, which it hands on as it is: the largest, for the system to scale down. An X window gets
    // every size besides, so that its window manager shows a small icon as it was drawn for that size.
    IconImage& largest = *std::ranges::max_element(m_icon, {}, [](const IconImage& image) { return image.size.width; });
    const auto [width, height] = largest.size;
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(largest.pixels.data(), width, height, 32, width * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
    }
    std::vector<unsigned long> sizes;
    for (const IconImage& image : m_icon) {
        sizes.push_back(static_cast<unsigned long>(image.size.width));
        sizes.push_back(static_cast<unsigned long>(image.size.height));
        sizes.insert(sizes.end(), image.pixels.begin(), image.pixels.end());
    }
    setXIcon(m_window, sizes);
}

void SdlWindow::setCursor(const CursorImage* image)
{
    if (!m_window)
        return;
    m_cursorImage = image ? std::optional(*image) : std::nullopt;
    applyCursor();
}

int SdlWindow::cursorScale() const
{
    const FRect view = viewport();
    return std::max(1, std::min(view.width() / std::max(m_pictureSize.width, 1),
                                view.height() / std::max(m_pictureSize.height, 1)));
}

void SdlWindow::scaleDoubleClickDistance()
{
    const int distance =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(k_doubleClickDistance) * viewport().width() /
                                                 std::max(m_pictureSize.width, 1))));
    if (distance == std::exchange(m_doubleClickDistance, distance))
        return;
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(distance).c_str());
}

void SdlWindow::applyCursor()
{
    // The game's cursor is a picture of its own, drawn for the picture's scale: where the window shows the picture at
    // two or more times its size, the cursor grows by the whole times, which keeps its pixels square.
    m_cursorScale = cursorScale();
    SDL_Cursor* cursor = nullptr;
    if (m_cursorImage) {
        CursorImage shown = m_cursorScale > 1 ? magnified(*m_cursorImage, m_cursorScale) : *m_cursorImage;
        const auto [width, height] = shown.size;
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(shown.pixels.data(), width, height, 32, width * 4,
                                                                      SDL_PIXELFORMAT_ARGB8888)) {
            const CursorFilesRemoved files;
            cursor = SDL_CreateColorCursor(surface, shown.hotspot.x, shown.hotspot.y);
            SDL_FreeSurface(surface);
        }
    }
    SDL_SetCursor(cursor ? cursor : SDL_GetDefaultCursor());
    SDL_FreeCursor(std::exchange(m_cursor, cursor));
}

void SdlWindow::setCursorShown(bool shown)
{
    if (m_window)
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::confinePointer(std::optional<FRect> area)
{
    m_confinement = area;
    const FRect client = toClient(area.value_or(FRect{}));
    const SDL_Rect rect{client.left, client.top, client.width(), client.height()};
    SDL_SetWindowMouseRect(m_window, area ? &rect : nullptr);
}

FPoint SdlWindow::pointerPosition() const
{
    FPoint position;
    if (m_window)
        SDL_GetMouseState(&position.x, &position.y);
    return toPicture(position);
}

} // namespace platform
