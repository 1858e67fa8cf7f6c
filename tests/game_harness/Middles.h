#pragma once

#include "framework/ui/widgets/FButton.h"
#include "game_harness/GameRun.h"

#include <optional>
#include <string>
#include <vector>

/// Something that the player is asked to click.
struct Control {
    const FButton* button;
    std::string name;
};

/// Where a widget's own pixels show on the screen.
struct DrawnShape {
    /// The least rectangle round them.
    FRect bounds;
    /// Where they were looked for, a row after another in `seen`.
    FRect area;
    std::vector<bool> seen;

    bool isSeenAt(FPoint point) const
    {
        return area.contains(point) &&
               seen[static_cast<std::size_t>((point.y - area.top) * area.width() + point.x - area.left)];
    }
};

/// Where the frame differs with the widget hidden. None when nothing of it is seen.
std::optional<DrawnShape> drawnShapeOf(GameRun& game, const FWidget& widget);
/// The same for a control, as `drawnRectOfControl` has it.
std::optional<DrawnShape> drawnShapeOfControl(GameRun& game, const FWidget& widget);

/// The rectangle of the screen in which the widget's own pixels show: where the frame differs with the widget hidden.
/// None when nothing of it is seen.
std::optional<FRect> drawnRectOf(GameRun& game, const FWidget& widget);

/// The same for a control, or for a button that has no look of its own, the picture that it stands for.
std::optional<FRect> drawnRectOfControl(GameRun& game, const FWidget& widget);

/// The buttons under `root` that a player could click now: shown with everything around them, enabled, listened to.
std::vector<Control> liveButtons(const FWidget& root);

/// Runs until the live buttons under `root` stand still from one frame to the next; false if they do not in time.
bool settle(GameRun& game, const FWidget& root, int timeoutMs = 2000);

/// For each control, what went wrong at the middle of what is drawn for it, where a player aims: what the hit test
/// meets there when that is not the control, or that the press there did not hold it as a click's press does. The
/// press is let go off the button, which then does nothing, so that the screen is left as it was.
std::vector<std::string> middleFaults(GameRun& game, const std::vector<Control>& controls);

/// Across the shape at a quarter, a half and three quarters of its height and of its width, the first and the last
/// of its pixels on each line, taken `inset` further in (or out, when it is negative). Points inside that are not
/// drawn, as in a gap of a ring, are left out.
std::vector<FPoint> edgeAims(const DrawnShape& shape, int inset);
/// Where a player aims near the edges of what the widget draws: a little way in from its outline, on the screen.
std::vector<FPoint> edgeAimsAt(GameRun& game, const FWidget& widget);

/// For each control, what went wrong where a player aims near the edges of what is drawn for it: a point a little way
/// inside its outline, along rows and columns across it, whose hit test meets something else; or a point just outside
/// its outline that it takes while another control is drawn there.
std::vector<std::string> edgeFaults(GameRun& game, const std::vector<Control>& controls);
