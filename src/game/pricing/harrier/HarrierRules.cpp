#include "game/pricing/harrier/HarrierRules.h"

#include "framework/core/FRandom.h"

#include <cmath>
#include <utility>

const char* keyRoleName(KeyRole role)
{
    switch (role) {
    case KeyRole::k_smallPrize: return "small prize";
    case KeyRole::k_middlePrize: return "middle prize";
    case KeyRole::k_bigPrize: return "big prize";
    case KeyRole::k_harrier: return "harrier";
    case KeyRole::k_dud: return "dud key";
    }
    return "";
}

bool keyFits(KeyRole role, int lock)
{
    return role == KeyRole::k_harrier || (role != KeyRole::k_dud && static_cast<int>(role) == lock);
}

int drawHarrierCash(FRandom& random)
{
    return k_harrierCashPrizes[static_cast<std::size_t>(
        random.random(0, static_cast<int>(k_harrierCashPrizes.size()) - 1))];
}

std::array<KeyRole, k_harrierKeys> shuffleHarrierKeys(FRandom& random)
{
    std::array<KeyRole, k_harrierKeys> roles{};
    for (std::size_t key = 0; key < k_harrierKeys; ++key)
        roles[key] = static_cast<KeyRole>(key);
    for (std::size_t key = 0; key < k_harrierKeys; ++key)
        std::swap(roles[key], roles[static_cast<std::size_t>(random.random(0, static_cast<int>(k_harrierKeys) - 1))]);
    return roles;
}

namespace {

/// The price to the dollar, halves up.
int wholeDollars(float price)
{
    const int truncated = static_cast<int>(price);
    return static_cast<int>(price + 0.5f) != truncated ? truncated + 1 : truncated;
}

/// A price of whole tens read from the dollars before rounding.
bool isWholeTens(float price)
{
    return static_cast<int>(price) % 10 == 0;
}

} // namespace

HarrierPrice harrierPriceFor(float price, bool realOnRight, int newDigit)
{
    const int real = wholeDollars(price);
    const int tens = real / 10 % 10;
    const int units = real % 10;
    HarrierPrice deal{.realOnRight = realOnRight || isWholeTens(price), .realPrice = real};
    if (deal.realOnRight) {
        deal.digits = {newDigit, tens, units};
        deal.fakePrice = 10 * newDigit + tens;
    } else {
        deal.digits = {tens, units, newDigit};
        deal.fakePrice = 10 * units + newDigit;
    }
    return deal;
}

HarrierPrice dealHarrierPrice(float price, FRandom& random)
{
    const bool realOnRight = isWholeTens(price) || random.random(0, 1) == 1;
    const int real = wholeDollars(price);
    const int tens = real / 10 % 10;
    const int units = real % 10;
    // In front of the real pair, the new digit is the first of the fake and cannot be 0.
    int digit = 0;
    do
        digit = random.random(realOnRight ? 1 : 0, 9);
    while (digit == tens || digit == units);
    return harrierPriceFor(price, realOnRight, digit);
}

HarrierVault::HarrierVault(std::vector<KeyRole> keys) : m_keys(std::move(keys))
{
    if (m_keys.size() == 2 && m_keys[1] == KeyRole::k_dud)
        std::swap(m_keys[0], m_keys[1]);
    findLock();
}

void HarrierVault::findLock()
{
    while (m_lock < k_harrierBigLock && isOpen(m_lock))
        ++m_lock;
}

HarrierVault::Turn HarrierVault::turn()
{
    const KeyRole role = key();
    if (m_extraTry) {
        m_extraTry = false;
        if (!keyFits(role, m_lock))
            return Turn::k_extraTryFailed;
        m_allThree = true;
        m_opened.fill(true);
        m_won = {0, 1, 2};
        return Turn::k_allThree;
    }
    if ((static_cast<int>(role) == m_lock && !m_missedLock && m_lock != k_harrierBigLock) ||
        role == KeyRole::k_harrier) {
        open(m_lock);
        return Turn::k_openedFirstTry;
    }
    if (m_lock == m_highestClosed && role == KeyRole::k_dud)
        return Turn::k_dudDone;
    if (static_cast<int>(role) == m_lock) {
        open(m_lock);
        return Turn::k_opened;
    }
    m_missedLock = true;
    return Turn::k_notIt;
}

void HarrierVault::startExtraTry()
{
    m_extraTry = true;
    if (!isOpen(k_harrierBigLock))
        m_lock = k_harrierBigLock;
    else
        findLock();
}

void HarrierVault::nextLock()
{
    if (m_lock < k_harrierBigLock)
        ++m_lock;
    findLock();
}

void HarrierVault::nextKey()
{
    ++m_keyTry;
    m_missedLock = false;
    m_extraTry = false;
    m_lock = 0;
    findLock();
}

void HarrierVault::open(int lock)
{
    m_opened.at(static_cast<std::size_t>(lock)) = true;
    m_won.push_back(lock);
    if (lock == m_highestClosed)
        while (m_highestClosed > 0 && isOpen(m_highestClosed))
            --m_highestClosed;
}
