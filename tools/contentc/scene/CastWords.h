#pragma once

#include "contentc/source/Node.h"
#include "game/model/players/AvatarRecord.h"

namespace contentc {

/// What the sources call sexes, attitudes and item categories, each in the order of its enumeration.
inline constexpr std::array<std::string_view, 2> k_sexWords{"female", "male"};
inline constexpr std::array<std::string_view, 4> k_attitudeWords{"peppy", "shy", "natural", "rowdy"};
inline constexpr std::array<std::string_view, 5> k_categoryWords{"hair", "eyewear", "top", "bottom", "footwear"};

inline constexpr int k_baseAvatarsPerSex = 6;

/// The place of a word among the choices. Fails when it is none of them.
std::size_t choose(const Node& line, std::string_view word, std::span<const std::string_view> choices);

Sex sexOf(const Node& line, std::size_t argument);
Attitude attitudeOf(const Node& line, std::size_t argument);
ItemCategory categoryOf(const Node& line, std::size_t argument);

/// Dresses a look in `wears=hair,eyewear,top,bottom,footwear`.
void readItems(const Node& line, AvatarRecord& look);
/// The look of a line `KEYWORD NAME SEX BASE ATTITUDE wears=...`.
AvatarRecord readLook(const Node& line);

} // namespace contentc
