#include "game/pricing/whimbrel/WhimbrelRules.h"

#include "framework/core/FRandom.h"

#include <algorithm>
#include <stdexcept>

WhimbrelBag::WhimbrelBag(int price, FRandom& random)
{
    for (std::size_t place = k_whimbrelSquares; place-- > 0; price /= 10)
        m_digits[place] = price % 10;
    std::array<int, k_whimbrelTiles - 1> digits{};
    std::copy(m_digits.begin() + 1, m_digits.end(), digits.begin());
    random.shuffle(digits);
    std::ranges::copy(digits, m_tileValues.begin());
    m_open.fill(true);
    m_open[0] = false;
    m_inPlay.fill(true);
}

int WhimbrelBag::openSquares() const
{
    return static_cast<int>(std::ranges::count(m_open, true));
}

std::vector<std::size_t> WhimbrelBag::tilesInPlay() const
{
    std::vector<std::size_t> tiles;
    for (std::size_t tile = 0; tile < k_whimbrelTiles; ++tile)
        if (m_inPlay[tile])
            tiles.push_back(tile);
    return tiles;
}

std::size_t WhimbrelBag::draw(FRandom& random)
{
    if (isWon())
        throw std::logic_error("A full board draws no tile");
    const std::vector<std::size_t> tiles = tilesInPlay();
    m_drawn = random.pick(tiles);
    if (isStrike(*m_drawn))
        ++m_strikes;
    return *m_drawn;
}

bool WhimbrelBag::fillsByItself() const
{
    return m_drawn && !isStrike(*m_drawn) && openSquares() == 1;
}

bool WhimbrelBag::place(std::size_t square)
{
    if (!m_drawn || isStrike(*m_drawn) || !m_open.at(square))
        throw std::logic_error("Only a drawn digit goes into an open square");
    if (m_digits[square] != m_tileValues[*m_drawn])
        return false;
    fill(square, *m_drawn);
    return true;
}

std::size_t WhimbrelBag::placeLast()
{
    if (!fillsByItself())
        throw std::logic_error("The last digit fills the last square");
    const auto square = static_cast<std::size_t>(std::ranges::find(m_open, true) - m_open.begin());
    fill(square, *m_drawn);
    return square;
}

void WhimbrelBag::fill(std::size_t square, std::size_t tile)
{
    m_open[square] = false;
    m_inPlay[tile] = false;
    m_drawn.reset();
}
