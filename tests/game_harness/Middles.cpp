#include "game_harness/Middles.h"

#include "framework/ui/widgets/FWidgetContainer.h"
#include "game/widgets/BlinkingButton.h"

#include <fmt/format.h>

#include <cstdlib>

namespace {

/// So little that a faint shadow or glow around a control does not move its middle.
constexpr int k_seenDifference = 24;

bool differs(FColor one, FColor other)
{
    return std::abs(one.r - other.r) > k_seenDifference || std::abs(one.g - other.g) > k_seenDifference ||
           std::abs(one.b - other.b) > k_seenDifference;
}

bool isLive(const FWidget& widget)
{
    for (const FWidget* around = &widget; around; around = around->getParent())
        if (!around->isVisible() || around->ignoresInput())
            return false;
    return true;
}

void collect(const FWidget& widget, std::vector<Control>& found)
{
    if (!widget.isVisible() || widget.ignoresInput())
        return;
    if (const auto* button = dynamic_cast<const FButton*>(&widget)) {
        // A glow that is out marks nothing to be picked, though its button may still hear the pointer.
        const auto* glow = dynamic_cast<const BlinkingButton*>(button->getParent());
        const bool isOffered = !glow || glow->isBlinking() || glow->image().isVisible();
        // A latched button shows what has been chosen already.
        if (isOffered && button->isEnabled() && !button->isLatched() && button->hasClickListener() &&
            !button->getRect().isEmpty())
            found.push_back({button, ApplicationDriver::nameOf(*button)});
        return;
    }
    if (const auto* container = dynamic_cast<const FWidgetContainer*>(&widget))
        for (const auto& child : container->children())
            collect(*child, found);
}

} // namespace

std::optional<FRect> drawnRectOf(GameRun& game, const FWidget& widget)
{
    auto& shown = const_cast<FWidget&>(widget);
    const Bitmap with = game.takePicture();
    game.run([&] { shown.setVisible(false); });
    const Bitmap without = game.takePicture();
    game.run([&] { shown.setVisible(true); });
    const Bitmap again = game.takePicture();

    // What a widget draws lies round its rectangle. Only what stays as it was once the widget is back counts: a figure
    // or a counter elsewhere may be drawn a little otherwise from one frame to the next, which says nothing of it.
    const FRect rect = widget.screenRect();
    const FRect near = FRect{rect.left - rect.width(), rect.top - rect.height(), rect.right + rect.width(),
                             rect.bottom + rect.height()}
                           .intersected(FRect::at({}, with.size));
    FRect seen{near.right, near.bottom, near.left, near.top};
    for (int y = near.top; y < near.bottom; ++y)
        for (int x = near.left; x < near.right; ++x)
            if (differs(with.at(x, y), without.at(x, y)) && !differs(with.at(x, y), again.at(x, y))) {
                seen.left = std::min(seen.left, x);
                seen.top = std::min(seen.top, y);
                seen.right = std::max(seen.right, x + 1);
                seen.bottom = std::max(seen.bottom, y + 1);
            }
    if (seen.isEmpty())
        return std::nullopt;
    return seen;
}

std::optional<FRect> drawnRectOfControl(GameRun& game, const FWidget& widget)
{
    const auto* glow = dynamic_cast<const BlinkingButton*>(widget.getParent());
    if (!glow || &glow->button() != &widget)
        return drawnRectOf(game, widget);
    // A glow's button has no look of its own: the player aims at what the glow marks, where its picture stands. That
    // is seen here at its brightest, as between two blinks, and not where something covers it.
    FImage& glowPicture = glow->image();
    const bool wasVisible = glowPicture.isVisible();
    const int alpha = glowPicture.getAlpha();
    game.run([&] {
        glowPicture.setVisible(true);
        glowPicture.setAlpha(255);
    });
    std::optional<FRect> drawn = drawnRectOf(game, glowPicture);
    game.run([&] {
        glowPicture.setAlpha(alpha);
        glowPicture.setVisible(wasVisible);
    });
    return drawn;
}

std::vector<Control> liveButtons(const FWidget& root)
{
    std::vector<Control> found;
    if (isLive(root))
        collect(root, found);
    return found;
}

bool settle(GameRun& game, const FWidget& root, int timeoutMs)
{
    const auto rects = [&] {
        std::vector<FRect> found;
        for (const Control& control : liveButtons(root))
            found.push_back(control.button->screenRect());
        return found;
    };
    std::vector<FRect> last = rects();
    for (int waitedMs = 0; waitedMs < timeoutMs; waitedMs += ApplicationDriver::k_frameMs) {
        game.frame();
        std::vector<FRect> now = rects();
        if (now == last)
            return true;
        last = std::move(now);
    }
    return false;
}

std::vector<std::string> middleFaults(GameRun& game, const std::vector<Control>& controls)
{
    std::vector<std::string> faults;
    for (const auto& [button, name] : controls) {
        const std::optional<FRect> drawn = drawnRectOfControl(game, *button);
        if (!drawn)
            continue;
        const FPoint middle = drawn->center();
        const FWidget* met = game.widgetAt(middle);
        // A shade over the whole screen holds off the pointer while a panel asks for something else.
        if (met && !met->isWithin(*button) && met->screenRect() == FRect::at({}, k_screenSize))
            continue;
        if (!met || !met->isWithin(*button)) {
            faults.push_back(fmt::format("{} drawn at {}, {} ({} x {}): its middle {}, {} meets {}", name, drawn->left,
                                         drawn->top, drawn->width(), drawn->height(), middle.x, middle.y,
                                         met ? ApplicationDriver::nameOf(*met) : "nothing"));
            continue;
        }
        game.press(middle);
        const bool held = button->isPressed();
        // The press takes a frame, in which the moment may pass: a panel comes up over the button, say.
        const FWidget* metAfter = game.widgetAt(middle);
        const FRect rect = button->screenRect();
        game.release(rect.contains({0, 0}) ? FPoint{k_screenSize.width - 1, k_screenSize.height - 1} : FPoint{0, 0});
        if (!held && metAfter && metAfter->isWithin(*button))
            faults.push_back(
                fmt::format("{}: the press at its middle {}, {} did not hold it", name, middle.x, middle.y));
    }
    return faults;
}
