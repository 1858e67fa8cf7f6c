#pragma once

#include "game/model/players/CastFiles.h"
#include "game/model/players/GameResult.h"

#include <span>

/// What a contestant has done in one game type.
struct GameStatistics {
    int playCount() const { return winCount + neutralCount + loseCount; }
    void serialize(FXmlSerializer& xml);
    friend bool operator==(const GameStatistics&, const GameStatistics&) = default;

    int winCount = 0;
    int neutralCount = 0;
    int loseCount = 0;
    int exactBidCount = 0; ///< In the bidding round only.
    std::int64_t totalTimeMs = 0;
    int bestWinnings = 0;
    bool unlockedAchievement = false;
    bool isNewUnlockedAchievement = false; ///< Until the gallery has shown it.
};

/// One contestant, a player's or the computer's.
class Profile {
public:
    static constexpr int k_strikesPerSeason = 3;
    static constexpr std::size_t k_longestName = 32;
    /// The name-tag colour of those who have no rank.
    static constexpr int k_plainTagColor = 7;

    /// The show model hands out the ids.
    explicit Profile(bool human = true, int uniqueId = 0) : m_human(human), m_uniqueId(uniqueId) {}

    bool isHuman() const { return m_human; }
    int uniqueId() const { return m_uniqueId; }
    const std::wstring& getName() const { return m_name; }
    void setName(std::wstring_view name) { m_name = name.substr(0, k_longestName); }

    /// Adds to the show's, the season's and the lifetime total.
    void addWinnings(int amount);
    int showWinnings() const { return m_showWinnings; }
    int seasonWinnings() const { return m_seasonWinnings; }
    int lifetimeWinnings() const { return m_lifetimeWinnings; }
    int bestShow() const { return m_bestShow; }
    int bestSeason() const { return m_bestSeason; }
    void updateBests();

    int strikes() const { return m_strikes; }
    void addStrike();
    bool isOut() const { return m_strikes == k_strikesPerSeason; }

    /// No strikes and nothing won yet.
    void startSeason();
    void startShow();

    /// Works out the rank, 0 to 6, from the best season. It is also the colour of the name tag.
    void updateRanking();
    int tagColor() const { return m_ranking; }

    /// Files the statistics and the award. The money is paid separately, as it is counted on screen.
    void addGameResult(const GameResult& result);
    /// An empty record for a screen that is no game.
    const GameStatistics& statistics(ScreenId gameType) const;
    void markAchievementSeen(ScreenId gameType);

    void addUnlockedItems(std::span<const UnlockRecord> items);
    /// In the order they were unlocked.
    const std::vector<int>& unlockedItems(Sex sex, ItemCategory category) const;

    /// Reading brings every value into its range.
    void serialize(FXmlSerializer& xml);

    AvatarRecord look = AvatarRecord::defaultLook();
    /// Changed with the look, so that whatever shows this contestant builds the avatar again.
    int lookRevision = 0;
    /// Which of the name plate's two highlights shows, if one does.
    std::optional<int> highlight;

    bool mainProfile = false;
    bool showInProgress = false;
    bool hasNewAwards = false;
    bool hasSeenStrikeHelp = false;
    bool hasSeenBiddingHelp = false;
    bool hasSeenAdClickableHelp = false;

private:
    friend class Roster;

    /// What a contestant without a name is called, in the player's language.
    static std::wstring defaultName();

    void serializeUnlockedItems(FXmlSerializer& xml);

    bool m_human;
    int m_uniqueId;
    std::wstring m_name = defaultName();
    int m_showWinnings = 0;
    int m_seasonWinnings = 0;
    int m_lifetimeWinnings = 0;
    int m_bestShow = 0;
    int m_bestSeason = 0;
    int m_strikes = 0;
    int m_ranking = 0;
    std::array<GameStatistics, k_gameTypeCount> m_statistics;
    std::array<std::array<std::vector<int>, k_itemCategories.size()>, 2> m_unlockedItems;
};

using ProfileList = std::vector<FHandle<Profile>>;
