#pragma once

#include "bindings/Game_WhimbrelScreenBinding.h"
#include "game/pricing/whimbrel/WhimbrelRules.h"

class BlinkingButton;

/// What the game is doing, and so what it takes from the contestant: the bag only while it waits for a draw, a square
/// only while one is to be chosen.
enum class WhimbrelPhase {
    k_WHPhaseIdle = 0,         ///< A square was chosen; the host answers.
    k_WHPhasePrimed = 1,       ///< Through the opening, until the bag is first filled.
    k_WHPhaseFillBag = 2,      ///< The tiles fly into the bag.
    k_WHPhaseDrawing = 3,      ///< The drawn tile comes out onto the tray.
    k_WHPhaseShowTile = 4,     ///< The camera goes back to the squares.
    k_WHPhasePlaceDigit = 5,   ///< A right square; the host says so.
    k_WHPhaseSlideDigit = 6,   ///< The tile flies to its square.
    k_WHPhaseClearDigit = 7,   ///< The tile slides in.
    k_WHPhaseChooseSquare = 8, ///< The open squares take a click.
    k_WHPhaseAwaitDraw = 9,    ///< The bag takes a click.
    k_WHPhaseEnd = 10,         ///< The third strike is shown; the game ends shortly.
};

enum class WhimbrelStep {
    k_rules,
    k_firstDigit,
    k_toBag,
    k_fillBag,
    k_toBoard,
    k_tileShown,
    k_settleTile,
    k_tilePlaced,
    k_finish,
};

/// A prize whose price has five different digits, played on a board of five squares. The first digit is given; the
/// other four are tiles in a bag, with a strike tile. The contestant draws a tile and clicks the square of its digit:
/// the right square keeps it, a wrong one sends it back into the bag at no cost. The strike tile goes back too, and
/// the third ends the game. The last digit drawn fills the last square by itself, and wins the prize.
///
/// The camera has two views: the board, and the bag.
class Game_WhimbrelScreen final : public PhasedGame<Game_WhimbrelScreenBinding, WhimbrelStep> {
public:
    Game_WhimbrelScreen();

private:
    friend class WhimbrelPlayer;
    friend class WhimbrelPlayTest;
    using enum WhimbrelPhase;
    using enum WhimbrelStep;

    void startGame() override;
    void runPhase(WhimbrelStep step) override;

    WhimbrelBag pickProduct();
    void setupTiles();
    void makeSquares();
    void makeDrawPrompt();
    FHandle<FWidget> tile(std::size_t tile) const;
    void showDigit(std::size_t square);
    void showMissedDigits();

    void prepareDraw();
    void fillBag();
    void onTileInBag(std::size_t tile);
    void offerDraw();
    void stopBagAnimation();
    void onBagReleased();
    void drawTile();
    void drawStrike();
    void fillLastSquare();
    void onTileShown();
    void scheduleEnd();
    void finishWhimbrel();
    void offerSquares();
    void logSquares();
    void closeSquares();
    void onSquareClicked(std::size_t square);
    /// The tile flies to just under its square, and then slides in.
    void placeTile();
    FPoint inSquare(std::size_t square) const;

    WhimbrelBag m_bag = pickProduct();
    std::array<FHandle<BlinkingButton>, k_whimbrelSquares> m_squareBlinkers;
    FHandle<BlinkingButton> m_drawPrompt;
    FHandle<FFrameAnimation> m_bagAnimation = makeEffect<FFrameAnimation>();
    /// The tiles that have flown into the bag; the others stand on the tray, or have been placed.
    std::array<bool, k_whimbrelTiles> m_inBag{};
    /// The drawn tile, and the square that it was placed in.
    std::size_t m_currentTile = 0;
    std::size_t m_square = 0;
    bool m_bagLineSaid = false;
    WhimbrelPhase m_phase = k_WHPhasePrimed;
    int m_correctCount = 0;
};
