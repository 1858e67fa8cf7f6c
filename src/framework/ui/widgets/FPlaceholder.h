#pragma once

#include "framework/ui/widgets/FWidget.h"

/// Marks a rectangle in a screen file, for the screen to put something there. It is neither drawn nor hit.
class FPlaceholder final : public FWidget {
public:
    FPlaceholder()
    {
        setVisible(false);
        setIgnoreInput(true);
    }

    void draw(FRenderer& /*renderer*/) override {}
};
