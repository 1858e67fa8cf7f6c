#include "framework/ui/widgets/FButtonSkin.h"

#include "framework/ui/screen/FBankReader.h"

FButtonSkin::FButtonSkin(States states, const FRect& hitOffsets) : m_states(std::move(states)), m_hitOffsets(hitOffsets)
{
}

void FButtonSkin::readDescription(FBankReader& reader)
{
    for (StateRecord& record : m_states) {
        record = {.image = reader.readAsset<FPixmap>(),
                  .imageColor = reader.readColor(),
                  .shadowOffset = reader.readShortPoint(),
                  .font = reader.readAsset<FFont>(),
                  .textColor = reader.readColor(),
                  .textShadowOffset = reader.readShortPoint(),
                  .sound = reader.readAsset<FSample>(),
                  .feedback = reader.readInt()};
    }
    m_hitOffsets = {reader.readShort(), reader.readShort(), reader.readShort(), reader.readShort()};
}

FRect FButtonSkin::getHitOffsets(FSize buttonSize) const
{
    const auto first = std::find_if(m_states.begin(), m_states.end(), [](const auto& record) { return record.image; });
    if (m_hitOffsets == FRect() || first == m_states.end() || first->image->getSize().isEmpty())
        return {};
    const FSize image = first->image->getSize();
    const auto across = [&](int offset) { return offset * buttonSize.width / image.width; };
    const auto down = [&](int offset) { return offset * buttonSize.height / image.height; };
    return {across(m_hitOffsets.left), down(m_hitOffsets.top), across(m_hitOffsets.right), down(m_hitOffsets.bottom)};
}

void FButtonSkin::forEachAsset(void (FAsset::*call)()) const
{
    for (const StateRecord& record : m_states) {
        for (FAsset* asset : std::array<FAsset*, 3>{record.image.get(), record.font.get(), record.sound.get()}) {
            if (asset)
                (asset->*call)();
        }
    }
}
