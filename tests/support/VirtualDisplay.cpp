#include "support/VirtualDisplay.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

namespace {

/// Where the X server keeps its video drivers.
constexpr const char* k_dummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

/// The dummy driver's settings: video memory for a screen of two large monitors side by side, and every rate that
/// its own list of monitors' modes needs. It takes no keyboard or mouse of the machine's; xdotool's come through X.
constexpr const char* k_dummySettings = R"(
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "device"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "device"
    Monitor "monitor"
    DefaultDepth 24
EndSection
)";

} // namespace

VirtualDisplay::VirtualDisplay(FSize size, bool withWindowManager)
    : VirtualDisplay(size, withWindowManager,
                     fmt::format("Xvfb -displayfd 3 -noreset -screen 0 {}x{}x24", size.width, size.height))
{
}

VirtualDisplay::VirtualDisplay(Outputs, FSize size, bool withWindowManager)
    : VirtualDisplay(size, withWindowManager,
                     "Xorg -displayfd 3 -noreset -nolisten tcp -config \"$PWD/settings\" -logfile \"$PWD/log\"")
{
    setOutput(0, FRect::at({0, 0}, size));
}

bool VirtualDisplay::hasOutputs()
{
    return geteuid() == 0 && access(k_dummyDriver, R_OK) == 0;
}

VirtualDisplay::VirtualDisplay(FSize size, bool withWindowManager, const std::string& server) : m_size(size)
{
    if (const char* previous = std::getenv("DISPLAY"))
        m_previousDisplay = previous;
    m_folder.write("settings", k_dummySettings);

    // The time limit clears up after a test that crashes. The window manager ends with the server.
    const std::string display = m_folder.run(fmt::format(R"(
        timeout 300 {} 3>number >/dev/null 2>&1 &
        echo $! >server
        timeout 60 sh -c 'until [ -s number ]; do sleep 0.05; done' || exit 1
        export DISPLAY=:$(cat number)
        if {}; then
            HOME=$PWD openbox --startup "touch '$PWD/managed'" >/dev/null 2>&1 &
            timeout 60 sh -c 'until [ -e managed ]; do sleep 0.05; done' || exit 1
        fi
        printf %s $DISPLAY)",
                                                         server, withWindowManager));
    setenv("DISPLAY", display.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay()
{
    m_folder.run("kill $(cat server) || true");
    if (m_previousDisplay)
        setenv("DISPLAY", m_previousDisplay->c_str(), 1);
    else
        unsetenv("DISPLAY");
}

std::optional<FRect> VirtualDisplay::findWindow(const std::string& title) const
{
    std::istringstream figures(m_folder.run(fmt::format(
        "xwininfo -name '{}' 2>/dev/null | awk '/Absolute|Width:|Height:|Map State/ {{ print $NF }}'", title)));
    FPoint corner;
    FSize size;
    std::string state;
    figures >> corner.x >> corner.y >> size.width >> size.height >> state;
    return state == "IsViewable" ? std::optional(FRect::at(corner, size)) : std::nullopt;
}

std::vector<std::uint32_t> VirtualDisplay::windowIcon(const std::string& title) const
{
    std::string items =
        m_folder.run(fmt::format("xprop -name '{}' -notype 32c _NET_WM_ICON 2>/dev/null | cut -s -d= -f2", title));
    std::replace(items.begin(), items.end(), ',', ' ');
    std::istringstream figures(items);
    return {std::istream_iterator<std::uint32_t>(figures), std::istream_iterator<std::uint32_t>()};
}

void VirtualDisplay::resizeWindow(const std::string& title, FSize size) const
{
    m_folder.run(fmt::format("xdotool search --name '{}' windowsize --sync {} {}", title, size.width, size.height));
}

void VirtualDisplay::moveWindow(const std::string& title, FPoint position) const
{
    m_folder.run(fmt::format("xdotool search --name '{}' windowmove --sync {} {}", title, position.x, position.y));
}

void VirtualDisplay::partScreen(const std::vector<FRect>& monitors) const
{
    // The sizes in millimetres, which nothing here reads, as at about 96 dots to the inch.
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const FRect& monitor = monitors[index];
        m_folder.run(fmt::format("xrandr --setmonitor part{} {}/{}x{}/{}+{}+{} none", index, monitor.width(),
                                 monitor.width() / 4, monitor.height(), monitor.height() / 4, monitor.left,
                                 monitor.top));
    }
}

void VirtualDisplay::setOutput(int index, std::optional<FRect> place) const
{
    if (!place) {
        m_folder.run(fmt::format("xrandr --output DUMMY{} --off", index));
        return;
    }
    // The dummy driver's outputs all know the same modes, but one of them is connected until given one.
    const std::string mode = fmt::format("{}x{}", place->width(), place->height());
    if (index != 0)
        m_folder.run(fmt::format("xrandr --addmode DUMMY{} {}", index, mode));
    // The dummy driver then tells of the output as not connected until the server looks at its outputs again, which a
    // plain query has it do; a monitor on a desk is connected as soon as it shows, and a program started now would
    // otherwise leave it out of its screens.
    m_folder.run(fmt::format("xrandr --output DUMMY{} --mode {} --pos {}x{} && xrandr >/dev/null", index, mode,
                             place->left, place->top));
}

void VirtualDisplay::destroyWindow(const std::string& title) const
{
    m_folder.run(fmt::format("xdotool search --name '{}' windowclose", title));
}

void VirtualDisplay::movePointer(FPoint position) const
{
    m_folder.run(fmt::format("xdotool mousemove --sync {} {}", position.x, position.y));
}

platform::Picture VirtualDisplay::screenshot(bool withPointer) const
{
    m_folder.run(fmt::format(
        "ffmpeg -v error -y -f x11grab -draw_mouse {} -i $DISPLAY -frames:v 1 -f rawvideo -pix_fmt bgra screen",
        withPointer ? 1 : 0));
    const Bytes bytes = m_folder.read("screen");
    platform::Picture picture{m_size, std::vector<std::uint32_t>(bytes.size() / 4)};
    std::memcpy(picture.pixels.data(), bytes.data(), bytes.size());
    return picture;
}
