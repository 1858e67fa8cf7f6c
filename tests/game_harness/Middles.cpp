#include "game_harness/Middles.h"

#include "framework/ui/widgets/FWidgetContainer.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/ImageButton.h"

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

std::optional<DrawnShape> drawnShapeOf(GameRun& game, const FWidget& widget)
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
    DrawnShape shape{.bounds = {near.right, near.bottom, near.left, near.top}, .area = near};
    shape.seen.resize(static_cast<std::size_t>(near.width() * near.height()));
    for (int y = near.top; y < near.bottom; ++y)
        for (int x = near.left; x < near.right; ++x)
            if (differs(with.at(x, y), without.at(x, y)) && !differs(with.at(x, y), again.at(x, y))) {
                shape.seen[static_cast<std::size_t>((y - near.top) * near.width() + x - near.left)] = true;
                shape.bounds.left = std::min(shape.bounds.left, x);
                shape.bounds.top = std::min(shape.bounds.top, y);
                shape.bounds.right = std::max(shape.bounds.right, x + 1);
                shape.bounds.bottom = std::max(shape.bounds.bottom, y + 1);
            }
    if (shape.bounds.isEmpty())
        return std::nullopt;
    return shape;
}

std::optional<FRect> drawnRectOf(GameRun& game, const FWidget& widget)
{
    if (std::optional<DrawnShape> shape = drawnShapeOf(game, widget))
        return shape->bounds;
    return std::nullopt;
}

std::optional<DrawnShape> drawnShapeOfControl(GameRun& game, const FWidget& widget)
{
    // A picture button's look is its picture, which keeps its own size round the button's middle.
    if (const auto* pictured = dynamic_cast<const ImageButton*>(widget.getParent());
        pictured && &pictured->button() == &widget)
        return drawnShapeOf(game, childOf<FImage>(*pictured));
    const auto* glow = dynamic_cast<const BlinkingButton*>(widget.getParent());
    if (!glow || &glow->button() != &widget)
        return drawnShapeOf(game, widget);
    // A glow's button has no look of its own: the player aims at what the glow marks, where its picture stands. That
    // is seen here at its brightest, as between two blinks, and not where something covers it.
    FImage& glowPicture = glow->image();
    const bool wasVisible = glowPicture.isVisible();
    const int alpha = glowPicture.getAlpha();
    game.run([&] {
        glowPicture.setVisible(true);
        glowPicture.setAlpha(255);
    });
    std::optional<DrawnShape> drawn = drawnShapeOf(game, glowPicture);
    game.run([&] {
        glowPicture.setAlpha(alpha);
        glowPicture.setVisible(wasVisible);
    });
    return drawn;
}

std::optional<FRect> drawnRectOfControl(GameRun& game, const FWidget& widget)
{
    if (std::optional<DrawnShape> shape = drawnShapeOfControl(game, widget))
        return shape->bounds;
    return std::nullopt;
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

namespace {

/// How far in from its outline a player aims at the edge of a shape: past the soft fringe of a picture.
constexpr int k_edgeInset = 3;
/// How far off its outline a near miss lands.
constexpr int k_nearMiss = 3;
/// How far the shadow under a button may reach past the rectangle that it answers in.
constexpr int k_fringe = 6;

} // namespace

std::vector<FPoint> edgeAims(const DrawnShape& shape, int inset)
{
    std::vector<FPoint> aims;
    const FRect& bounds = shape.bounds;
    const auto keep = [&](FPoint aim) {
        if (inset < 0 || shape.isSeenAt(aim))
            aims.push_back(aim);
    };
    // Along a line from `start`, a pixel at a time by `step`, the first and the last of the shape's.
    const auto across = [&](FPoint start, FPoint step, int length) {
        const auto at = [&](int offset) { return FPoint{start.x + step.x * offset, start.y + step.y * offset}; };
        std::optional<int> first;
        int last = 0;
        for (int offset = 0; offset < length; ++offset)
            if (shape.isSeenAt(at(offset))) {
                first = first.value_or(offset);
                last = offset;
            }
        if (first && last - *first > 2 * inset) {
            keep(at(*first + inset));
            keep(at(last - inset));
        }
    };
    for (const int quarter : {1, 2, 3}) {
        across({bounds.left, bounds.top + bounds.height() * quarter / 4}, {1, 0}, bounds.width());
        across({bounds.left + bounds.width() * quarter / 4, bounds.top}, {0, 1}, bounds.height());
    }
    return aims;
}

std::vector<FPoint> edgeAimsAt(GameRun& game, const FWidget& widget)
{
    if (std::optional<DrawnShape> shape = drawnShapeOf(game, widget))
        return edgeAims(*shape, k_edgeInset);
    return {};
}

namespace {

bool isShade(const FWidget& widget)
{
    return widget.screenRect() == FRect::at({}, k_screenSize);
}

} // namespace

std::vector<std::string> edgeFaults(GameRun& game, const std::vector<Control>& controls)
{
    std::vector<std::optional<DrawnShape>> shapes;
    for (const Control& control : controls)
        shapes.push_back(drawnShapeOfControl(game, *control.button));

    std::vector<std::string> faults;
    for (std::size_t index = 0; index < controls.size(); ++index) {
        const auto& [button, name] = controls[index];
        const std::optional<DrawnShape>& shape = shapes[index];
        if (!shape)
            continue;
        const FRect& drawn = shape->bounds;
        for (const FPoint aim : edgeAims(*shape, k_edgeInset)) {
            const FWidget* met = game.widgetAt(aim);
            if (met && (met->isWithin(*button) || isShade(*met)))
                continue;
            const FRect rect = button->screenRect();
            const int beyond =
                std::max({rect.left - aim.x, aim.x - (rect.right - 1), rect.top - aim.y, aim.y - (rect.bottom - 1), 0});
            // A glow's halo reaches well past what it marks, where the player does not aim.
            const auto* glow = dynamic_cast<const BlinkingButton*>(button->getParent());
            const bool isHalo = glow && &glow->button() == button;
            if (beyond > k_fringe && !isHalo)
                faults.push_back(fmt::format("{} drawn at {}, {} ({} x {}): {}, {}, {} beyond it, meets {}", name,
                                             drawn.left, drawn.top, drawn.width(), drawn.height(), aim.x, aim.y, beyond,
                                             met ? ApplicationDriver::nameOf(*met) : "nothing"));
            else if (beyond == 0)
                faults.push_back(fmt::format("{} drawn at {}, {} ({} x {}): {}, {} inside it meets {}", name,
                                             drawn.left, drawn.top, drawn.width(), drawn.height(), aim.x, aim.y,
                                             met ? ApplicationDriver::nameOf(*met) : "nothing"));
        }
        for (const FPoint aim : edgeAims(*shape, -k_nearMiss)) {
            const FWidget* met = game.widgetAt(aim);
            if (!met || !met->isWithin(*button))
                continue;
            for (std::size_t other = 0; other < controls.size(); ++other)
                if (other != index && shapes[other] && shapes[other]->isSeenAt(aim))
                    faults.push_back(
                        fmt::format("{} takes {}, {}, where {} is drawn", name, aim.x, aim.y, controls[other].name));
        }
    }
    return faults;
}
