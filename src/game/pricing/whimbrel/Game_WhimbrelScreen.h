#pragma once

#include "bindings/Game_WhimbrelScreenBinding.h"
#include "game/pricing/whimbrel/WhimbrelRules.h"

class BlinkingButton;

enum class WhimbrelPhase {
    k_rules,
    k_firstDigit,
    k_toBag,
    k_fillBag,
    k_toBoard,
    k_tileShown,
    k_settleTile,
    k_tilePlaced,
    k_end,
    k_lose,
};

/// A prize whose price has five different digits, played on a board of five squares. The first digit is given; the
/// other four are tiles in a bag, with a strike tile. The contestant draws a tile and clicks the square of its digit:
/// the right square keeps it, a wrong one sends it back into the bag at no cost. The strike tile goes back too, and
/// the third ends the game. The last digit drawn fills the last square by itself, and wins the prize.
///
/// The camera has two views: the board, and the bag.
class Game_WhimbrelScreen final : public PhasedGame<Game_WhimbrelScreenBinding, WhimbrelPhase> {
public:
    Game_WhimbrelScreen();

private:
    friend class WhimbrelPlayer;
    friend class WhimbrelPlayTest;
    using enum WhimbrelPhase;

    void startGame() override;
    void runPhase(WhimbrelPhase phase) override;

    WhimbrelBag fetchPrice();
    void makeSquares();
    void makeDrawPrompt();
    FHandle<FWidget> tile(std::size_t tile) const;
    void showDigit(std::size_t square);
    void showMissedDigits();

    void prepareDraw();
    void fillBag();
    void onTileInBag(std::size_t tile);
    void offerDraw();
    void onBagClicked();
    void drawTile();
    void drawStrike();
    void fillLastSquare();
    void onTileShown();
    void offerSquares();
    void closeSquares();
    void onSquareClicked(std::size_t square);
    /// The tile flies to just under its square, and then slides in.
    void placeTile();
    FPoint inSquare(std::size_t square) const;

    WhimbrelBag m_bag = fetchPrice();
    std::array<FHandle<BlinkingButton>, k_whimbrelSquares> m_squareGlows;
    FHandle<BlinkingButton> m_drawPrompt;
    FHandle<FFrameAnimation> m_bagSway = makeEffect<FFrameAnimation>();
    /// The tiles that have flown into the bag; the others stand on the tray, or have been placed.
    std::array<bool, k_whimbrelTiles> m_inBag{};
    /// The drawn tile, and the square that it was placed in.
    std::size_t m_tile = 0;
    std::size_t m_square = 0;
    bool m_bagLineSaid = false;
    bool m_drawEnabled = false;
    bool m_squaresEnabled = false;
    int m_rightSquares = 0;
};
