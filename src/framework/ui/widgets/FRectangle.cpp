#include "framework/ui/widgets/FRectangle.h"

#include "framework/graphics/FRenderer.h"
#include "framework/ui/screen/FBankReader.h"

FRectangle::FRectangle(const FRect& rect, FColor color)
{
    setRect(rect);
    setColor(color);
}

void FRectangle::draw(FRenderer& renderer)
{
    drawUnderlay(renderer);
    renderer.fillRect(getColor(), getRect());
}

void FRectangle::load(FBankReader& reader)
{
    FWidget::load(reader);
    doSetColor(reader.readColor());
}
