#include "framework/ui/screen/FUiFactory.h"

#include "framework/ui/Widgets.h"
#include "framework/ui/screen/ScreenFile.h"

FUiFactory::FUiFactory()
{
    addWidget<FWidgetContainer>(ScreenFile::k_container);
    addWidget<FImage>(ScreenFile::k_image);
    addWidget<FButton>(ScreenFile::k_button);
    addWidget<FLabel>(ScreenFile::k_label);
    addWidget<FTextField>(ScreenFile::k_textField);
    addWidget<FRectangle>(ScreenFile::k_rectangle);
    addWidget<FPlaceholder>(ScreenFile::k_placeholder);
}

FHandle<FScreen> FUiFactory::createScreen(FScreenId id) const
{
    const auto found = m_screens.find(id.value);
    if (found == m_screens.end())
        FDebug::Failure().raise("There is no screen {}", id.value);
    return found->second();
}

FHandle<FWidget> FUiFactory::createWidget(std::uint32_t type) const
{
    const auto found = m_widgets.find(type);
    if (found == m_widgets.end())
        FDebug::Failure(FMessage::k_fileCorrupted).raise("Unknown widget type {:08X}", type);
    return found->second();
}
