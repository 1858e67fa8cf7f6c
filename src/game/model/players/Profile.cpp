#include "game/model/players/Profile.h"

#include "framework/core/FMessageTable.h"
#include "game/model/Money.h"
#include "game/model/storage/Serialization.h"

namespace {

constexpr int k_greatestCount = 100'000'000;
constexpr std::int64_t k_greatestTimeMs = 1'000'000'000'000;
/// The best season that each rank above the first asks for.
constexpr int k_rankThresholds[] = {25'000, 50'000, 100'000, 250'000, 500'000, 1'000'000};

/// A count stops at the greatest that a file may hold, so that the save that keeps it is read back as it was written.
void countOne(int& count)
{
    count = std::min(count + 1, k_greatestCount);
}

void addOnce(std::vector<int>& items, int item)
{
    if (item >= 0 && item < k_itemsPerCategory && std::ranges::count(items, item) == 0)
        items.push_back(item);
}

} // namespace

void GameStatistics::serialize(FXmlSerializer& xml)
{
    serializeInRange(xml, "winCount", winCount, 0, k_greatestCount);
    serializeInRange(xml, "neutralCount", neutralCount, 0, k_greatestCount);
    serializeInRange(xml, "loseCount", loseCount, 0, k_greatestCount);
    serializeInRange(xml, "exactBidCount", exactBidCount, 0, k_greatestCount);
    serializeInRange(xml, "totalTime", totalTimeMs, 0, k_greatestTimeMs);
    serializeInRange(xml, "bestWinnings", bestWinnings, 0, k_greatestAmount);
    xml.serialize("unlockedAchievement", unlockedAchievement);
    xml.serialize("isNewUnlockedAchievement", isNewUnlockedAchievement);
}

std::wstring Profile::defaultName()
{
    return FMessageTable::language() == Language::k_french ? L"JOUEUR" : L"PLAYER";
}

void Profile::addWinnings(int amount)
{
    for (int* total : {&m_showWinnings, &m_seasonWinnings, &m_lifetimeWinnings})
        *total = addMoney(*total, amount);
}

void Profile::updateBests()
{
    m_bestShow = std::max(m_bestShow, m_showWinnings);
    m_bestSeason = std::max(m_bestSeason, m_seasonWinnings);
}

void Profile::addStrike()
{
    m_strikes = std::min(m_strikes + 1, k_strikesPerSeason);
}

void Profile::startSeason()
{
    startShow();
    m_seasonWinnings = 0;
    m_strikes = 0;
}

void Profile::startShow()
{
    m_bestShow = std::max(m_bestShow, m_showWinnings);
    m_showWinnings = 0;
    highlight.reset();
}

void Profile::updateRanking()
{
    m_ranking =
        static_cast<int>(std::ranges::count_if(k_rankThresholds, [this](int least) { return m_bestSeason >= least; }));
}

void Profile::addGameResult(const GameResult& result)
{
    const auto index = gameTypeIndex(result.gameType);
    if (!index)
        return;
    GameStatistics& record = m_statistics[*index];
    switch (result.grade) {
    case Grade::k_win: countOne(record.winCount); break;
    case Grade::k_neutral: countOne(record.neutralCount); break;
    case Grade::k_loss: countOne(record.loseCount); break;
    }
    record.totalTimeMs = std::clamp(record.totalTimeMs + result.elapsedMs, std::int64_t{0}, k_greatestTimeMs);
    record.bestWinnings = std::max(record.bestWinnings, result.total());
    if (result.gameType == k_screenBiddersBench && !result.cash.empty() && result.cash.front() != 0)
        countOne(record.exactBidCount);
    if (result.won && !record.unlockedAchievement)
        record.unlockedAchievement = record.isNewUnlockedAchievement = hasNewAwards = true;
}

const GameStatistics& Profile::statistics(ScreenId gameType) const
{
    static constexpr GameStatistics k_none;
    const auto index = gameTypeIndex(gameType);
    return index ? m_statistics[*index] : k_none;
}

void Profile::markAchievementSeen(ScreenId gameType)
{
    if (const auto index = gameTypeIndex(gameType))
        m_statistics[*index].isNewUnlockedAchievement = false;
}

void Profile::addUnlockedItems(std::span<const UnlockRecord> items)
{
    for (const UnlockRecord& unlock : items)
        addOnce(m_unlockedItems[static_cast<int>(unlock.sex)].at(unlock.category - k_itemHairstyle), unlock.item);
}

const std::vector<int>& Profile::unlockedItems(Sex sex, ItemCategory category) const
{
    return m_unlockedItems[static_cast<int>(sex)].at(category - k_itemHairstyle);
}

void Profile::serialize(FXmlSerializer& xml)
{
    xml.serialize("uniqueID", m_uniqueId);
    xml.serialize("name", m_name);
    xml.serialize("avatar", look);
    xml.serialize("mainProfile", mainProfile);
    serializeInRange(xml, "lifetimeWinnings", m_lifetimeWinnings, 0, k_greatestAmount);
    serializeInRange(xml, "bestShow", m_bestShow, 0, k_greatestAmount);
    serializeInRange(xml, "bestSeason", m_bestSeason, 0, k_greatestAmount);
    xml.serialize("hasNewAwards", hasNewAwards);
    xml.serialize("hasSeenStrikeHelp", hasSeenStrikeHelp);
    xml.serialize("hasSeenBiddingHelp", hasSeenBiddingHelp);
    xml.serialize("hasSeenAdClickableHelp", hasSeenAdClickableHelp);
    serializeArray(xml, "statistics", m_statistics);
    serializeUnlockedItems(xml);
    if (!xml.isReading())
        return;

    std::erase_if(m_name, [](wchar_t character) { return character < L' ' || character == L'\\'; });
    setName(m_name.empty() ? defaultName() : std::wstring(m_name));
    for (int& item : look.items)
        if (item < 0 || item >= k_itemsPerCategory)
            item = 0;
    updateRanking();
}

void Profile::serializeUnlockedItems(FXmlSerializer& xml)
{
    serializeArray(xml, "unlockedFemaleItems", m_unlockedItems[static_cast<int>(Sex::k_female)]);
    serializeArray(xml, "unlockedMaleItems", m_unlockedItems[static_cast<int>(Sex::k_male)]);
    for (auto& categories : m_unlockedItems)
        for (std::vector<int>& items : categories)
            for (const int item : std::exchange(items, {}))
                addOnce(items, item);
}
