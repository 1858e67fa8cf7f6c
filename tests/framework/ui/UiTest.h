#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/FApplication.h"
#include "framework/ui/Widgets.h"
#include "framework/ui/screen/ScreenBank.h"
#include "harness/ApplicationDriver.h"
#include "support/Failures.h"
#include "support/Printers.h"
#include "support/TestContext.h"

inline constexpr FColor k_red = FColor::rgba(255, 0, 0);
inline constexpr FColor k_green = FColor::rgba(0, 255, 0);
inline constexpr FColor k_blue = FColor::rgba(0, 0, 255);
inline constexpr FColor k_gray = FColor::rgba(128, 128, 128);

/// The objects of the bank that every UiContext has.
enum : ScreenFile::ObjectId {
    k_fontId = 1,  ///< Blocks 8 wide and 12 high that advance by 10, "{" from 2 left of its pen; lines 20 high.
    k_whiteId,     ///< 10 x 10.
    k_stripesId,   ///< 4 x 2: the top row has the alphas 0, 31, 32 and 255, the bottom row is clear.
    k_clickId,     ///< A sound.
    k_skinId,      ///< Blue, red when pressed, green when hovered, gray when disabled. It clicks.
    k_greetingId,  ///< "Hello", or "Salut" in variant 1.
    k_countdownId, ///< Five frames at 25 a second.
};
inline constexpr int k_stockBank = 9;
ScreenFile::Bank makeStockBank();

/// All the modules that screens stand on, not yet started.
class UiContext : public TestContext {
public:
    explicit UiContext(const Options& options = {});

    void addBank(int number, const ScreenFile::Bank& bank);
    void addScreen(int id, std::function<FHandle<FScreen>()> make);
};

/// A running application whose current screen is empty. Widgets made with `add` are on it, and so thread-safe.
class UiTest : public testing::Test {
protected:
    enum class Drawing { k_blind, k_real };
    static constexpr int k_firstScreen = 1;

    explicit UiTest(Drawing drawing = Drawing::k_blind);

    static FApplication& application() { return service<FApplication>(); }
    static FScreen& screen() { return *application().currentScreen(); }

    /// Makes a widget, has `prepare` set it up at once, and waits until it is in its parent.
    template <class Widget>
    FHandle<Widget> add(const FRect& rect, const std::function<void(Widget&)>& prepare = {},
                        FWidgetContainer& parent = screen())
    {
        auto widget = makeHandle<Widget>();
        widget->setRect(rect);
        if (prepare)
            prepare(*widget);
        m_driver.run([&] { parent.addChild(widget); });
        return widget;
    }
    /// It counts its clicks in `m_clicks`.
    FHandle<FButton> addButton(const FRect& rect, FWidgetContainer& parent = screen());
    /// Writes what the pointer does to a widget into `m_log`.
    void logPointer(FWidget& widget, const std::string& name);
    FColor pixelAt(FPoint point) const { return m_driver.picture().at(point.x, point.y); }

    std::vector<std::string> m_log;
    int m_clicks = 0;
    UiContext m_context;
    ApplicationDriver m_driver{m_context};
    std::optional<ScreenBank> m_stock;
};
