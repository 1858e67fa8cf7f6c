#pragma once

#include "game/model/players/AvatarRecord.h"

#include <string_view>
#include <vector>

/// What unlocks an item: being new, winning a game type (from `k_unlockFirstGameType`, in the order of
/// `gameTypeIndex`), or one of the three code words.
enum UnlockKind : int {
    k_unlockNone = -1,
    k_unlockStarting = 0,
    k_unlockFirstGameType = 1,
    k_unlockFirstCodeWord = 34
};

inline constexpr int k_codeWordCount = 3;

struct UnlockRecord {
    void serialize(FXmlSerializer& xml);
    friend bool operator==(const UnlockRecord&, const UnlockRecord&) = default;

    int kind = k_unlockStarting;
    Sex sex = Sex::k_female;
    ItemCategory category = k_itemHairstyle;
    int item = 0;
};

/// The key by which bank 59 holds the name of a computer character or a guest: "VLVO_AI", f or m, "_" and its name.
std::string characterKey(const AvatarRecord& character);

/// The three XML files that say who is in the show and what can be won.
struct CastFiles {
    static constexpr std::size_t k_presetCount = 12;

    static CastFiles load();
    /// Each file's name and content.
    std::vector<std::pair<std::string_view, std::string>> write();

    std::vector<AvatarRecord> computerCharacters;
    std::vector<AvatarRecord> presetLooks;
    std::vector<UnlockRecord> unlocks;
};
