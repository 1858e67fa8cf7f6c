#include "game/pricing/warbler/WarblerRules.h"

#include "framework/core/FRandom.h"

#include <cmath>
#include <stdexcept>

std::array<int, WarblerSong::k_places> WarblerSong::shownDigits() const
{
    std::array<int, k_places> shown{};
    for (int place = 0, digit = 0; place < k_places; ++place)
        shown[place] = place == extraPlace ? extraDigit : priceDigits[digit++];
    return shown;
}

int WarblerSong::priceWithout(int place) const
{
    const std::array<int, k_places> shown = shownDigits();
    int price = 0;
    for (int other = 0; other < k_places; ++other)
        if (other != place)
            price = 10 * price + shown[other];
    return price;
}

WarblerSong singWarbler(float productPrice, FRandom& random)
{
    const auto price = static_cast<int>(std::trunc(productPrice));
    if (price < 1000 || price > 9999)
        throw std::invalid_argument("a price of four digits is needed");
    WarblerSong song;
    song.priceDigits = {price / 1000, price / 100 % 10, price / 10 % 10, price % 10};
    const int hundreds = song.priceDigits[1];
    const int tens = song.priceDigits[2];
    song.extraPlace = hundreds == tens ? 2 : random.random(WarblerSong::k_firstChoice, WarblerSong::k_lastChoice);
    // Its neighbours in the shown number: beside the same digit, taking out either would leave the price.
    const auto repeatsANeighbour = [&](int digit) {
        switch (song.extraPlace) {
        case 1: return digit == hundreds;
        case 2: return digit == hundreds || digit == tens;
        default: return digit == tens;
        }
    };
    do
        song.extraDigit = random.random(0, 9);
    while (repeatsANeighbour(song.extraDigit));
    return song;
}
