#include "UiTest.h"
#include "platform/SdlWindow.h"
#include "support/VirtualDisplay.h"

#include <future>

namespace {

constexpr int k_bank = 20;

/// Leaves the program when Enter is pressed in its field.
class FormScreen final : public FScreen {
public:
    struct Outcome {
        int clicks = 0;
        std::wstring entered;
    };

    explicit FormScreen(Outcome& outcome)
    {
        m_bank.button(1, [&](FButton&) { ++outcome.clicks; });
        m_bank.widget<FTextField>(2)->enterListeners().add([&](FTextField&, std::wstring_view text) {
            outcome.entered = text;
            service<FApplication>().quit();
        });
    }

private:
    BankHolder m_stock{k_stockBank};
    ScreenBank m_bank{k_bank, *this};
};

/// Points and types from outside the program. False if the screen never looked as it should.
bool playForm(const VirtualDisplay& display)
{
    const TemporaryFolder folder;
    FPoint corner;
    const auto buttonTurns = [&](FColor color) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto window = display.findWindow("Valuvio 2010");
            corner = window ? window->topLeft() : FPoint();
            if (window && (display.screenshot().at(corner.x + 110, corner.y + 110) | 0xFF000000) == color.argb())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    const auto at = [&](FPoint point, const char* action) {
        folder.run(fmt::format("xdotool mousemove {} {} {}", corner.x + point.x, corner.y + point.y, action));
    };

    if (!buttonTurns(k_blue))
        return false;
    at({150, 120}, "");
    const bool hovers = buttonTurns(k_green);
    at({150, 120}, "mousedown 1");
    const bool presses = buttonTurns(k_red);
    at({400, 120}, "mouseup 1");
    at({150, 120}, "click 1");
    at({150, 320}, "click 1 key H i x BackSpace F2 Return");
    return hovers && presses;
}

TEST(RealWindow, AScreenFromAFileDrawsAndAnswersTheMouseAndTheKeyboard)
{
    const VirtualDisplay display({1024, 768});
    UiContext context({.threading = Threading::k_threads, .preparePlatform = [](platform::Platform& machine) {
                           machine.window = std::make_unique<platform::SdlWindow>();
                           machine.drawingDevice = platform::makeWindowDevice();
                       }});
    const ScreenFile::Widget button{.key = 1, .rect = {100, 100, 200, 150}, .part = ScreenFile::Button{k_skinId}};
    const ScreenFile::Widget field{.key = 2, .rect = {100, 300, 400, 340}, .part = ScreenFile::TextField{{k_fontId}}};
    context.addBank(k_bank, {.root = {.children = {button, field}}});
    FormScreen::Outcome outcome;
    context.addScreen(1, [&] { return makeHandle<FormScreen>(outcome); });
    service<FApplication>().showScreen(1);

    // Ends the run if Enter does not.
    CountdownTimer patience;
    patience.start(60'000, [] { service<FApplication>().quit(); });
    service<FApplication>().addCountdownTimer(patience);

    auto player = std::async(std::launch::async, playForm, std::cref(display));
    EXPECT_EQ(context.run(), 0) << context.failureText();
    EXPECT_TRUE(player.get());
    EXPECT_EQ(outcome.clicks, 1);
    EXPECT_EQ(outcome.entered, L"Hi");
}

} // namespace
