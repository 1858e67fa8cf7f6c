#include "framework/ui/screen/ScreenBank.h"

#include "framework/ui/screen/FScreenModule.h"
#include "framework/ui/widgets/FButton.h"

ScreenBank::ScreenBank(int bank) : m_bank(bank)
{
    service<FScreenModule>().load(bank);
}

// Because it delegates, the bank is given back when building the widgets fails.
ScreenBank::ScreenBank(int bank, FScreen& owner) : ScreenBank(bank)
{
    m_widgets = service<FScreenModule>().build(bank, owner);
}

ScreenBank::~ScreenBank()
{
    if (auto* screens = findService<FScreenModule>())
        screens->release(m_bank);
}

void ScreenBank::reload(int context) const
{
    service<FScreenModule>().reload(m_bank, context);
}

FText ScreenBank::text(ScreenFile::ObjectId id) const
{
    const FDebug::Subject subject(ScreenFile::fileName(m_bank));
    return service<FScreenModule>().objects().findSecondary(id);
}

FHandle<FAsset> ScreenBank::findAsset(ScreenFile::ObjectId id) const
{
    const FDebug::Subject subject(ScreenFile::fileName(m_bank));
    return service<FScreenModule>().objects().findAsset(id);
}

FHandle<FWidget> ScreenBank::findWidget(ScreenFile::NameKey key) const
{
    const auto found = m_widgets.find(key);
    if (found == m_widgets.end())
        FDebug::Failure(FMessage::k_fileCorrupted).raise("{} has no widget {:08X}", ScreenFile::fileName(m_bank), key);
    return found->second;
}

void ScreenBank::failWrongKind(std::uint32_t id) const
{
    FDebug::Failure(FMessage::k_fileCorrupted)
        .raise("In {0}, {1} ({1:08X}) is of the wrong kind", ScreenFile::fileName(m_bank), id);
}
