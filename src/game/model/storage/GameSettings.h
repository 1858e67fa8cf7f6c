#pragma once

#include "game/model/players/CastFiles.h"
#include "game/model/products/ProductDatabase.h"

/// What holds for every player of this computer: the content of the settings file.
struct GameSettings {
    static constexpr int k_fullVolume = 64;

    /// Reading brings every value into its range.
    void serialize(FXmlSerializer& xml);

    int musicVolume = k_fullVolume;
    int voiceVolume = k_fullVolume;
    int sfxVolume = k_fullVolume;
    bool fullScreen = true;
    /// The unlock kind of the code word that was accepted.
    int unlocked = k_unlockNone;
    ScriptPlayCounts playCounts;
};
