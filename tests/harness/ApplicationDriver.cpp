#include "harness/ApplicationDriver.h"

#include "framework/core/FDebug.h"
#include "framework/core/FProcessModule.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/ui/FApplication.h"
#include "framework/ui/screen/FScreen.h"
#include "platform/Files.h"
#include "platform/HeadlessWindow.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <memory>
#include <typeinfo>

using platform::WindowEvent;

ApplicationDriver::ApplicationDriver(FContext& context)
    : m_context(context),
      m_clock(dynamic_cast<platform::ManualClock&>(*context.platform().clock)),
      m_window(dynamic_cast<platform::HeadlessWindow&>(context.window()))
{
}

void ApplicationDriver::step()
{
    if (m_context.isStepped())
        return m_context.step();
    {
        const FSceneLock::Released released(service<FCallQueue>().sceneLock());
        service<FProcessModule>().step();
    }
    run([] {});
    // The application thread can have gone on after that job: what it changed of the widgets then waits for the next
    // frame's replay, though it set its own members at once. A player sees and presses only what has landed, and the
    // game hands a press on only once it has, so the caller looks at the screen with all of it landed too.
    service<FApplication>().getCallQueue().replay();
}

void ApplicationDriver::frame(int count)
{
    for (int done = 0; done < count; ++done) {
        m_clock.advance(k_frameMs);
        step();
    }
}

void ApplicationDriver::stall(std::int64_t milliseconds)
{
    m_clock.advance(milliseconds);
    step();
}

bool ApplicationDriver::runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    for (int waitedMs = 0; !condition(); waitedMs += k_frameMs) {
        if (waitedMs >= timeoutMs)
            return false;
        frame();
    }
    return true;
}

void ApplicationDriver::run(const std::function<void()>& call)
{
    auto& application = service<FApplication>();
    const auto job = [&] {
        call();
        application.flushCallQueue();
    };
    if (m_context.isStepped()) {
        application.postJobAndWait(job);
        return;
    }

    // This is the main thread. It goes on drawing frames while the application is busy, as it does in the game.
    const FSceneLock::Released released(service<FCallQueue>().sceneLock());
    std::atomic<bool> done = false;
    application.postJob([&] {
        job();
        done = true;
    });
    for (int polls = 1; !done && !m_context.hasFailed(); ++polls) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        if (polls % 100 == 0)
            m_clock.advance(k_frameMs);
        service<FProcessModule>().step();
    }
    if (m_context.hasFailed())
        FDebug::Failure().raiseText(m_context.failureText());
}

FScreen& ApplicationDriver::waitForScreen(int id, int timeoutMs)
{
    auto& application = service<FApplication>();
    const auto isUp = [&] {
        return application.currentScreenId() == id && application.currentScreen()->isShown() &&
               application.isInputEnabled();
    };
    if (!runUntil(isUp, timeoutMs))
        FDebug::Failure().raise("Screen {} did not come; {} is up", id, application.currentScreenId().value_or(-1));
    return *application.currentScreen();
}

void ApplicationDriver::send(const WindowEvent& event)
{
    // One millisecond takes the event to the application without a frame, or, while the window is minimised, the
    // time until the main loop next looks at it; the frame then shows what came of it.
    m_window.send(event);
    m_clock.advance(1);
    step();
    for (int waited = 1; m_window.hasEvents() && waited < 1000; ++waited) { // A loop that has quit never looks.
        m_clock.advance(1);
        step();
    }
    m_clock.advance(k_frameMs - 1);
    step();
}

void ApplicationDriver::movePointer(FPoint position)
{
    send({WindowEvent::k_pointerMove, position});
}

void ApplicationDriver::press(FPoint position, PointerButton button)
{
    if (m_window.pointerPosition() != position)
        movePointer(position);
    send({WindowEvent::k_pointerDown, position, button});
}

void ApplicationDriver::release(FPoint position, PointerButton button)
{
    if (m_window.pointerPosition() != position)
        movePointer(position);
    send({WindowEvent::k_pointerUp, position, button});
}

void ApplicationDriver::click(FPoint position, PointerButton button)
{
    press(position, button);
    release(position, button);
}

void ApplicationDriver::click(const FWidget& widget)
{
    const auto point = findPointOn(widget);
    if (!point)
        FDebug::Failure().raise("The pointer cannot reach the widget{}", widget.describe());
    click(*point);
}

void ApplicationDriver::drag(FPoint from, FPoint to, int frames)
{
    press(from);
    for (int done = 1; done < frames; ++done)
        movePointer(from + FPoint{(to.x - from.x) * done / frames, (to.y - from.y) * done / frames});
    release(to);
}

void ApplicationDriver::pressKey(KeyCode key)
{
    m_window.send({.kind = WindowEvent::k_keyPress, .key = key});
    send({.kind = WindowEvent::k_keyRelease, .key = key});
}

void ApplicationDriver::type(std::wstring_view text)
{
    for (const wchar_t character : text)
        pressKey(static_cast<KeyCode>(character));
}

FWidget* ApplicationDriver::widgetAt(FPoint position) const
{
    FScreen* screen = service<FApplication>().currentScreen();
    return screen ? screen->widgetAt(position) : nullptr;
}

std::optional<FPoint> ApplicationDriver::findPointOn(const FWidget& widget) const
{
    // In tenths of the widget, from its middle outwards.
    constexpr int k_places[] = {5, 4, 6, 3, 7, 2, 8, 1, 9};
    for (const int down : k_places) {
        for (const int across : k_places) {
            const FPoint inside{widget.getWidth() * across / 10, widget.getHeight() * down / 10};
            const FPoint point = widget.mapToScreen(widget.getPosition() + inside);
            if (const FWidget* met = widgetAt(point); met && met->isWithin(widget))
                return point;
        }
    }
    return std::nullopt;
}

std::string ApplicationDriver::nameOf(const FWidget& widget)
{
    std::vector<std::string> classes;
    for (const FWidget* around = &widget; around; around = around->getParent()) {
        int status = 0;
        const char* const mangled = typeid(*around).name();
        const std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                &std::free);
        classes.emplace_back(status == 0 ? plain.get() : mangled);
    }
    std::reverse(classes.begin(), classes.end());
    return fmt::format("{} at {}, {} ({} x {})", fmt::join(classes, " > "), widget.getRect().left, widget.getRect().top,
                       widget.getWidth(), widget.getHeight());
}

Bitmap ApplicationDriver::picture() const
{
    const platform::Picture drawn = m_context.platform().drawingDevice->readPicture();
    Bitmap bitmap(drawn.size);
    std::transform(drawn.pixels.begin(), drawn.pixels.end(), bitmap.pixels.begin(), FColor::fromArgb);
    return bitmap;
}

void ApplicationDriver::savePng(const std::string& path) const
{
    platform::replaceFile(path, writePng(picture()));
}
