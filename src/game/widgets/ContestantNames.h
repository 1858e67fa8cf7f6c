#pragma once

#include "framework/ui/FText.h"

#include <map>
#include <string>

class Profile;

/// The names of the computer characters and the guests of the cast, as the overlay's texts give them by their keys.
using CharacterNames = std::map<std::string, FText, std::less<>>;

/// What the screen calls a contestant. A computer character's profile keeps the name that the cast lists, in plain
/// capitals, which is also its key; it is called by the name that `names` gives under that key in the language shown,
/// accents and all. A player is called by the name they typed.
///
///     nameInSentence(m_characterNames, zelie)   // "Zélie", as a line of the host says it
///     nameOnTag(m_characterNames, zelie)        // "ZÉLIE"
std::wstring nameInSentence(const CharacterNames& names, const Profile& profile);
std::wstring nameOnTag(const CharacterNames& names, const Profile& profile);
