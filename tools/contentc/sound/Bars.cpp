#include "contentc/sound/Bars.h"

#include "framework/core/FString.h"

namespace contentc {
namespace {

std::vector<std::string_view> wordsOf(std::string_view bar)
{
    std::vector<std::string_view> words = FString::split(bar, ' ');
    std::erase(words, "");
    return words;
}

void takeMarks(Step& step)
{
    const auto take = [&](char mark) { return std::erase(step.text, mark) > 0; };
    step.accent = take('!');
    step.ghost = take('?');
    step.fall = take('~');
}

} // namespace

Bars::Bars(const Node& line, int beatsPerBar)
{
    std::vector<std::string_view> words;
    bool sounding = false;
    for (const Node& row : line.children) {
        if (row.keyword != Node::k_verbatim)
            row.fail("bars start with '|'");
        for (const std::string_view bar : FString::split(FString::trim(row.raw), '|')) {
            if (FString::trim(bar) != "%")
                words = wordsOf(bar);
            if (words.empty())
                row.fail("an empty bar; a bar of rest is '.'");
            const double each = static_cast<double>(beatsPerBar) / static_cast<double>(words.size());
            const bool triplet = words.size() % 3 == 0 && words.size() != 2 * static_cast<std::size_t>(beatsPerBar);
            for (std::size_t i = 0; i < words.size(); ++i) {
                sounding = words[i] == "-" ? sounding : words[i] != ".";
                if (sounding && words[i] == "-") {
                    steps.back().length += each;
                } else if (sounding) {
                    const double start = length + static_cast<double>(i) * each;
                    steps.push_back({.start = start,
                                     .length = each,
                                     .text = std::string(words[i]),
                                     .where = row.where,
                                     .triplet = triplet});
                    takeMarks(steps.back());
                }
            }
            length += beatsPerBar;
        }
    }
    if (steps.empty())
        line.fail("there is nothing to play under this line");
}

} // namespace contentc
