#include "game/widgets/ContestantNames.h"

#include "game/model/Texts.h"
#include "game/model/players/Profile.h"

std::wstring nameInSentence(const CharacterNames& names, const Profile& profile)
{
    if (!profile.isHuman()) {
        if (const auto found = names.find(characterKey(profile.look)); found != names.end() && found->second)
            return *found->second;
    }
    return nameInSentence(profile.getName());
}

std::wstring nameOnTag(const CharacterNames& names, const Profile& profile)
{
    return inCapitals(profile.isHuman() ? profile.getName() : nameInSentence(names, profile));
}
