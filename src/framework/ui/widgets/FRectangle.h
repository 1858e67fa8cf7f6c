#pragma once

#include "framework/ui/widgets/FWidget.h"

/// Fills its rectangle with its colour.
class FRectangle final : public FWidget {
public:
    FRectangle() = default;
    FRectangle(const FRect& rect, FColor color);

    void draw(FRenderer& renderer) override;
    void load(FBankReader& reader) override;
};
