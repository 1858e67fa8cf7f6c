#pragma once

#include "platform/DrawingDevice.h"
#include "support/TemporaryFolder.h"

#include <cstdint>
#include <optional>
#include <vector>

/// An X server of its own, with a window manager unless told otherwise. DISPLAY names it for as long as it lives.
class VirtualDisplay {
public:
    /// For a display of outputs: one at first, of that size, and more that can come beside it, each taking other sizes
    /// as the desktop sets them, as a desk's monitors do.
    struct Outputs {};

    explicit VirtualDisplay(FSize size, bool withWindowManager = true);
    VirtualDisplay(Outputs, FSize size, bool withWindowManager = true);
    ~VirtualDisplay();

    /// Whether a display of outputs can be had: it is an X server with the dummy video driver, which takes its
    /// settings from a file of the test's own only when run by root.
    static bool hasOutputs();

    /// Where the client area of the window with that title is, if there is one to be seen.
    std::optional<FRect> findWindow(const std::string& title) const;
    /// Gives the window with that title another client size behind its program's back, as a window manager could.
    void resizeWindow(const std::string& title, FSize size) const;
    /// Moves the window with that title, as its user could.
    void moveWindow(const std::string& title, FPoint position) const;
    /// Parts the screen into these monitors, as a desk of several monitors on one output has it.
    void partScreen(const std::vector<FRect>& monitors) const;
    /// Gives the output with that number, counted from 0, that place, as the desktop sets a monitor's resolution or
    /// one is plugged in; none turns it off, as a monitor unplugged or a laptop's lid closed does. The screen takes the
    /// size that holds them all. Only on a display of outputs, and at sizes that monitors have.
    void setOutput(int index, std::optional<FRect> place) const;
    /// Destroys the window with that title behind its program's back, as another program could.
    void destroyWindow(const std::string& title) const;
    /// Puts the pointer there, as its user could.
    void movePointer(FPoint position) const;
    /// The icon of the window with that title, as X has it: for each size its width and height, then its pixels.
    std::vector<std::uint32_t> windowIcon(const std::string& title) const;
    /// The whole screen, with or without the pointer drawn over it.
    platform::Picture screenshot(bool withPointer = false) const;

private:
    VirtualDisplay(FSize size, bool withWindowManager, const std::string& server);

    FSize m_size;
    TemporaryFolder m_folder;
    std::optional<std::string> m_previousDisplay;
};
