#pragma once

#include "framework/ui/widgets/FWidgetContainer.h"

/// A widget that shows a 3D scene under its children. What it shows, and how, is the subclass's.
class Widget3D : public FWidgetContainer {
public:
    /// Builds what the view shows. Once built, it is not built again.
    virtual void createScene() = 0;
    /// Called by an owner that steps the view with its own frame; the views here move on in their update instead.
    virtual void tick(int /*elapsedMs*/) {}

protected:
    Widget3D() = default;
};
