#include "robot/Inspection.h"

#include "framework/core/FString.h"
#include "framework/ui/Widgets.h"
#include "game/model/Money.h"

#include <fmt/core.h>

namespace {

void read(const FLabel& label, Inspection& found)
{
    const std::string text = FString::toUtf8(textOf(label.getText()));
    if (text.empty())
        return;
    found.signature += text.substr(0, label.getVisibleCharacters()) + '\n';

    const FSize extent = label.getTextExtent();
    if (text.find('}', text.find('{')) != text.npos)
        found.faults.push_back(fmt::format("\"{}\" still holds a placeholder", text));
    else if (const auto amount = misspeltAmount(FMessageTable::language(), textOf(label.getText())))
        found.faults.push_back(
            fmt::format("\"{}\" writes the amount \"{}\" as the language does not", text, FString::toUtf8(*amount)));
    else if (extent.width > label.getWidth() || (label.getLineCount() > 1 && extent.height > label.getHeight()))
        found.faults.push_back(fmt::format("\"{}\" takes {} x {} in a label of {} x {}", text, extent.width,
                                           extent.height, label.getWidth(), label.getHeight()));
}

void inspect(FWidget& widget, Inspection& found)
{
    if (!widget.isVisible() || widget.getAlpha() == 0)
        return;
    if (const auto* label = dynamic_cast<FLabel*>(&widget)) {
        read(*label, found);
    } else if (auto* button = dynamic_cast<FButton*>(&widget)) {
        found.signature += button->isEnabled() ? '+' : '-';
        read(button->caption(), found);
    } else if (const auto* container = dynamic_cast<FWidgetContainer*>(&widget)) {
        for (const auto& child : container->children())
            inspect(*child, found);
    }
}

} // namespace

Inspection Inspection::of(FWidget& root)
{
    Inspection found;
    inspect(root, found);
    return found;
}
