#include "game/model/players/CastFiles.h"

#include "framework/core/FDebug.h"
#include "framework/core/FString.h"
#include "framework/files/FFileModule.h"
#include "framework/files/FXmlSerializer.h"

namespace {

/// Three opponents, and one to take a winner's seat.
constexpr std::size_t k_fewestCharacters = 4;

/// Calls `visit(file name, list key, list, fewest items)` for each file.
template <class Visit>
void forEachFile(CastFiles& cast, Visit visit)
{
    visit("database/AI/VLVO_AIs.xml", "characters", cast.computerCharacters, k_fewestCharacters);
    visit("database/Guests/VLVO_Guests.xml", "guests", cast.presetLooks, CastFiles::k_presetCount);
    visit("database/UnlockedPrizes/VLVO_UnlockPrizes.xml", "prizes", cast.unlocks, 0);
}

} // namespace

std::string characterKey(const AvatarRecord& character)
{
    return fmt::format("VLVO_AI{}_{}", character.isMale() ? 'm' : 'f', FString::toUtf8(character.name));
}

void UnlockRecord::serialize(FXmlSerializer& xml)
{
    bool isMale = sex == Sex::k_male;
    int categoryNumber = category;
    xml.serialize("kind", kind);
    xml.serialize("isMale", isMale);
    xml.serialize("category", categoryNumber);
    xml.serialize("item", item);
    sex = isMale ? Sex::k_male : Sex::k_female;
    category = static_cast<ItemCategory>(categoryNumber);
}

CastFiles CastFiles::load()
{
    CastFiles cast;
    forEachFile(cast, [](const char* name, const char* key, auto& list, std::size_t fewest) {
        const FDebug::Subject subject(name);
        FXmlSerializer xml(service<FFileModule>().openFile(name));
        xml.serialize(key, list);
        FDebug::checkFile(xml.isGood(), "A value cannot be read");
        FDebug::checkFile(list.size() >= fewest, "The list is too short");
    });
    std::erase_if(cast.unlocks, [](const UnlockRecord& unlock) { return !isItemCategory(unlock.category); });
    return cast;
}

std::vector<std::pair<std::string_view, std::string>> CastFiles::write()
{
    std::vector<std::pair<std::string_view, std::string>> files;
    forEachFile(*this, [&files](const char* name, const char* key, auto& list, std::size_t) {
        FXmlSerializer xml;
        xml.serialize(key, list);
        files.emplace_back(name, xml.toString());
    });
    return files;
}
