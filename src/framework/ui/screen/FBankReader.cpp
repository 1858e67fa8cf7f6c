#include "framework/ui/screen/FBankReader.h"

#include "framework/media/FAssetProxy.h"
#include "framework/ui/screen/FUiFactory.h"
#include "framework/ui/widgets/FWidgetContainer.h"

namespace {
constexpr int k_deepestNesting = 64;
}

int FBankReader::readShortCount()
{
    const int count = readShort();
    FDebug::checkFile(count >= 0, "Negative count");
    return count;
}

FColor FBankReader::readRgb()
{
    const ByteView bytes = readBytes(3);
    return FColor::rgba(bytes[0], bytes[1], bytes[2]);
}

FColor FBankReader::readColor()
{
    const FColor opaque = readRgb();
    return opaque.withAlpha(readUChar());
}

FText FBankReader::readText()
{
    const ScreenFile::ObjectId id = readUShort();
    return id != 0 ? m_objects.findSecondary(id) : nullptr;
}

FHandle<FPixmap> FBankReader::readPicture()
{
    const ScreenFile::ObjectId id = readUShort();
    if (id == 0)
        return nullptr;
    const auto video = std::dynamic_pointer_cast<FVideoAsset>(m_objects.findAsset(id));
    if (!video)
        return m_objects.findAsset<FPixmap>(id);
    const auto proxy = makeHandle<FAssetProxy>(video);
    proxy->start(0);
    return proxy;
}

void FBankReader::readLinks(FWidget& widget, std::initializer_list<KeyCode> keys)
{
    for (const KeyCode key : keys) {
        if (const ScreenFile::NameKey target = readUInt())
            m_links.push_back({widget, key, target});
    }
}

void FBankReader::readChild(FWidgetContainer& parent)
{
    const ScreenFile::NameKey key = readUInt();
    const FHandle<FWidget> child = m_factory.createWidget(readUInt());
    if (key != 0 && !m_widgets.try_emplace(key, child).second)
        FDebug::Failure(FMessage::k_fileCorrupted).raise("Two widgets have the key {:08X}", key);

    FDebug::checkFile(++m_nesting <= k_deepestNesting, "Widgets are nested too deeply");
    parent.addChild(child);
    child->load(*this);
    --m_nesting;
}

void FBankReader::readRoot(FWidgetContainer& root)
{
    skip(sizeof(ScreenFile::NameKey) + sizeof(ScreenFile::WidgetType));
    root.load(*this);
    FDebug::checkFile(atEnd(), "Bytes are left after the last widget");
    resolveLinks();
}

void FBankReader::resolveLinks()
{
    for (const Link& link : m_links) {
        const auto target = m_widgets.find(link.to);
        if (target == m_widgets.end())
            FDebug::Failure(FMessage::k_fileCorrupted).raise("The navigation target {:08X} is missing", link.to);
        if (link.from)
            link.from->setNavigationTarget(link.key, target->second);
    }
}
