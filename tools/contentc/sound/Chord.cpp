#include "contentc/sound/Chord.h"

#include <algorithm>

namespace contentc {
namespace {

constexpr int k_octave = 12;

struct Quality {
    std::string_view suffix;
    int third, fifth, seventh, ninth;
};

constexpr Quality k_qualities[] = {
    {"", 4, 7, 0, 0},      {"m", 3, 7, 0, 0},     {"6", 4, 7, 9, 0},    {"69", 4, 7, 9, 2},   {"m6", 3, 7, 9, 0},
    {"7", 4, 7, 10, 0},    {"9", 4, 7, 10, 2},    {"7b9", 4, 7, 10, 1}, {"13", 4, 9, 10, 2},  {"m7", 3, 7, 10, 0},
    {"maj7", 4, 7, 11, 2}, {"m7b5", 3, 6, 10, 0}, {"dim", 3, 6, 9, 0},  {"aug", 4, 8, 10, 0}, {"sus", 5, 7, 10, 2},
};

/// Takes a letter from `letters`, which lists them at their semitones, and its sharp or flat. -1 is C flat.
int takeNote(std::string_view& text, std::string_view letters, std::string_view whole, const Location& where)
{
    const std::size_t letter = text.empty() ? std::string_view::npos : letters.find(text.front());
    if (letter == std::string_view::npos)
        where.fail("cannot read '{}': notes are like c4 or f#5, chords like C7 or Bbm6", whole);
    text.remove_prefix(1);
    const int change = text.starts_with('#') - text.starts_with('b');
    text.remove_prefix(change != 0);
    return static_cast<int>(letter) + change;
}

} // namespace

int parseKey(std::string_view name, const Location& where)
{
    std::string_view rest = name;
    const int note = takeNote(rest, "c d ef g a b", name, where);
    if (rest.size() != 1 || rest.front() < '0' || rest.front() > '8')
        where.fail("the note '{}' needs an octave from 0 to 8", name);
    return note + (rest.front() - '0' + 1) * k_octave;
}

int keyAbove(int note, int lowest)
{
    return lowest + ((note - lowest) % k_octave + k_octave) % k_octave;
}

Chord Chord::parse(std::string_view name, const Location& where)
{
    const auto takeRoot = [&](std::string_view& text) {
        return keyAbove(takeNote(text, "C D EF G A B", name, where), 0);
    };
    const std::size_t slash = name.find('/');
    std::string_view suffix = name.substr(0, slash);
    std::string_view bass = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const int root = takeRoot(suffix);
    const auto quality = std::ranges::find(k_qualities, suffix, &Quality::suffix);
    if (quality == std::end(k_qualities))
        where.fail("there is no chord '{}'", name);
    return {root, takeRoot(bass), quality->third, quality->fifth, quality->seventh, quality->ninth};
}

bool Chord::holds(int key) const
{
    const int interval = keyAbove(key - root, 0);
    return interval == 0 || interval == third || interval == fifth || interval == seventh;
}

int Chord::nextKey(int key, int direction) const
{
    while (!holds(key))
        key += direction;
    return key;
}

std::vector<int> Chord::voicing(int lowest) const
{
    std::vector<int> keys;
    for (const int interval : {third, fifth, seventh, ninth}) {
        const int key = keyAbove(root + interval, lowest);
        if (std::ranges::find(keys, key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

} // namespace contentc
