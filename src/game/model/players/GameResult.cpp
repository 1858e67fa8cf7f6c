#include "game/model/players/GameResult.h"

#include "framework/core/FMath.h"
#include "game/model/Money.h"

#include <algorithm>

int GameResult::total() const
{
    float sum = 0;
    for (const int amount : cash)
        sum += static_cast<float>(amount);
    for (const ProductRef& prize : prizes)
        sum += prize->price;
    return addMoney(0, roundToInt(std::min(sum, static_cast<float>(k_greatestAmount))));
}
