#pragma once

#include <array>
#include <cstddef>
#include <vector>

class FRandom;

// The rules of Harrier: two small items to price by picking a pair of three digits, a key earned by each right answer,
// and three locks that the keys are tried in.

inline constexpr std::size_t k_harrierKeys = 5;
inline constexpr std::size_t k_harrierItems = 2;
inline constexpr std::size_t k_harrierLocks = 3;
inline constexpr int k_harrierBigLock = 2;
/// The cash behind the big lock is one of these.
inline constexpr std::array k_harrierCashPrizes{15000, 20000, 25000};

/// What a key opens. Nothing tells the contestant which is which.
enum class KeyRole {
    k_smallPrize,  ///< Lock 0.
    k_middlePrize, ///< Lock 1.
    k_bigPrize,    ///< Lock 2.
    k_harrier,     ///< Every lock.
    k_dud,         ///< None.
};

/// The name of a role in the log.
const char* keyRoleName(KeyRole role);
bool keyFits(KeyRole role, int lock);

/// The cash behind the big lock, each of the three amounts as likely.
int drawHarrierCash(FRandom& random);

/// The five roles in the order of the keys from left to right: each key is swapped with one drawn at random.
std::array<KeyRole, k_harrierKeys> shuffleHarrierKeys(FRandom& random);

/// Three digits on a strip, of which the left pair or the right pair is the item's price to the dollar and the other
/// pair a fake.
struct HarrierPrice {
    std::array<int, 3> digits{};
    bool realOnRight = true;
    int realPrice = 0;
    int fakePrice = 0;

    /// The pair on that side, as a number.
    int pair(bool right) const { return right ? 10 * digits[1] + digits[2] : 10 * digits[0] + digits[1]; }
};

/// The side is drawn, but a price of whole tens always stands on the right, or its fake would start with a 0. The new
/// digit differs from both real ones, and is never 0 at the front.
HarrierPrice dealHarrierPrice(float price, FRandom& random);
/// The same with its draws made: the side (ignored for whole tens) and the digit drawn until it fits.
HarrierPrice harrierPriceFor(float price, bool realOnRight, int newDigit);

/// The tries of the keys that were earned, in the locks from the smallest up, as the contestant turns them. The dud
/// goes first. A small or middle prize key that opens the first lock it is tried in, and the harrier key wherever it is
/// first tried, are tried once more: on the big lock, or on the next closed lock above when that is open. Only the
/// harrier key passes that try, and then wins all three.
class HarrierVault {
public:
    enum class Turn {
        k_openedFirstTry, ///< The prize is won, and the key is tried once more.
        k_opened,         ///< The prize is won, and the key is done.
        k_notIt,          ///< The key goes on to the next closed lock.
        k_dudDone,        ///< The dud has failed in the highest closed lock.
        k_extraTryFailed, ///< The key is done.
        k_allThree,       ///< The harrier key: every prize is won, and the play is over.
    };

    explicit HarrierVault(std::vector<KeyRole> keys);

    const std::vector<KeyRole>& keys() const { return m_keys; }
    std::size_t keyTry() const { return m_keyTry; }
    KeyRole key() const { return m_keys.at(m_keyTry); }
    bool isLastKey() const { return m_keyTry + 1 >= m_keys.size(); }
    /// The lock in play.
    int lock() const { return m_lock; }
    bool isExtraTry() const { return m_extraTry; }
    bool isOpen(int lock) const { return m_opened.at(static_cast<std::size_t>(lock)); }
    /// In the order they were won.
    const std::vector<int>& prizesWon() const { return m_won; }
    bool wonAllThree() const { return m_allThree; }

    /// The lock in play becomes the first closed one from where it stands.
    void findLock();
    /// The current key is turned in the lock in play.
    Turn turn();
    /// After `k_openedFirstTry`: the lock of the extra try.
    void startExtraTry();
    /// After `k_notIt`, the next lock; after a key is done, the next key from lock 0.
    void nextLock();
    void nextKey();

private:
    void open(int lock);

    std::vector<KeyRole> m_keys;
    std::size_t m_keyTry = 0;
    int m_lock = 0;
    int m_highestClosed = k_harrierBigLock;
    bool m_missedLock = false;
    bool m_extraTry = false;
    bool m_allThree = false;
    std::array<bool, k_harrierLocks> m_opened{};
    std::vector<int> m_won;
};
