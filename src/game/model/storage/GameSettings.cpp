#include "game/model/storage/GameSettings.h"

#include "game/model/storage/Serialization.h"

void GameSettings::serialize(FXmlSerializer& xml)
{
    serializeInRange(xml, "musicVolume", musicVolume, 0, k_fullVolume);
    serializeInRange(xml, "voiceVolume", voiceVolume, 0, k_fullVolume);
    serializeInRange(xml, "sfxVolume", sfxVolume, 0, k_fullVolume);
    xml.serialize("fullScreen", fullScreen);
    xml.serialize("unlocked", unlocked);
    xml.serialize("playCounts", playCounts);
    if (unlocked < k_unlockFirstCodeWord || unlocked >= k_unlockFirstCodeWord + k_codeWordCount)
        unlocked = k_unlockNone;
}
