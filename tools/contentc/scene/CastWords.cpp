#include "contentc/scene/CastWords.h"

#include "framework/core/FString.h"

#include <fmt/format.h>

#include <algorithm>

namespace contentc {

std::size_t choose(const Node& line, std::string_view word, std::span<const std::string_view> choices)
{
    const auto found = std::ranges::find(choices, word);
    if (found == choices.end())
        line.fail("'{}' is none of these: {}", word, fmt::join(choices, " "));
    return static_cast<std::size_t>(found - choices.begin());
}

Sex sexOf(const Node& line, std::size_t argument)
{
    return static_cast<Sex>(choose(line, line.word(argument), k_sexWords));
}

Attitude attitudeOf(const Node& line, std::size_t argument)
{
    return static_cast<Attitude>(choose(line, line.word(argument), k_attitudeWords));
}

ItemCategory categoryOf(const Node& line, std::size_t argument)
{
    return k_itemCategories[choose(line, line.word(argument), k_categoryWords)];
}

void readItems(const Node& line, AvatarRecord& look)
{
    std::ranges::transform(line.numbersOption("wears", {0, 0, 0, 0, 0}), look.items.begin(), [&line](double item) {
        if (item < 0 || item >= k_itemsPerCategory)
            line.fail("there is no item {}", item);
        return static_cast<int>(item);
    });
}

AvatarRecord readLook(const Node& line)
{
    constexpr std::size_t k_longestName = 8;
    line.expect(4, 4, "wears");
    const std::string& name = line.word(0);
    if (name.size() > k_longestName || !std::ranges::all_of(name, [](char c) { return c >= 'A' && c <= 'Z'; }))
        line.fail("a name is at most {} capital letters", k_longestName);
    if (line.integer(2) < 1 || line.integer(2) > k_baseAvatarsPerSex)
        line.fail("there is no base avatar {}", line.integer(2));

    AvatarRecord look{.name = FString::fromUtf8(name),
                      .baseAvatar = AvatarRecord::baseAvatarFile(sexOf(line, 1), line.integer(2)),
                      .animationKit = AvatarRecord::animationKitFile(sexOf(line, 1), attitudeOf(line, 3))};
    readItems(line, look);
    return look;
}

} // namespace contentc
