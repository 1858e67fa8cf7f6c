#pragma once

#include "bindings/Game_LapwingScreenBinding.h"
#include "game/pricing/lapwing/LapwingBoard.h"
#include "game/pricing/lapwing/LapwingRules.h"
#include "game/screen/CarriedPiece.h"
#include "game/screen/FixedStepClock.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/Timeline.h"

/// Four small products, each priced by picking the right one of two digits, earn chips on top of the first; each chip
/// is then dragged to the top of the peg board, let go, and falls into a slot that pays from nothing to $10,000.
class Game_LapwingScreen final : public Game_LapwingScreenBinding {
public:
    Game_LapwingScreen();

private:
    friend class LapwingPlayer;
    friend class LapwingPlayTest;

    void startGame() override;
    void onUpdate(int elapsedMs) override;
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;
    void resetInputState() override;
    void onTensClicked(FButton&) override { pickDigit(true); }
    void onOnesClicked(FButton&) override { pickDigit(false); }

    // The chips
    void introducePricing();
    void showChipArea();
    void presentFirstChip();
    void awardChip();

    // The products
    void moveToFirstProduct();
    /// The two digits that the buttons show, and the real price that the labels keep until the pick.
    void setDigits(const PriceChoice& choice);
    void presentItem();
    void offerDigits();
    void setDigitsHovered(FImage& highlight, bool hovered);
    void pickDigit(bool tens);
    void onRightDigit();
    /// Out of sight, at its size before it grew and at full strength for the next right pick.
    void restoreStamp(FRect rect);
    void onWrongDigit();
    void finishProduct();
    void nextProductOrDrops();

    // The board
    void announceDrops();
    void moveToBoard();
    void explainBoard();
    void prepareDrop();
    /// The top chip may be picked up and carried to the board.
    void enableDrag();
    void pickUpChip(FPoint position);
    void releaseChip(FPoint corner);
    void onChipFalling();
    void advanceChip(int steps);
    void playPegSound(std::size_t sound);
    void land();
    void blinkSlot(int blink);
    void endLanding();
    void joinLanding();
    void fileResult();

    /// The sign's lights run from the middle slot out to the edges, four times; then `done`.
    void chaseLights(int step, Step done);
    void showChaseStep(int step);
    const FHandle<FImage>& topChip() const { return m_chips.at(static_cast<std::size_t>(m_chipsLeft - 1)); }
    /// The chip's size where the pointer carries it, as it would lie on the board there.
    FSize carriedChipSize(FPoint position) const;
    std::size_t currentItem() const { return k_lapwingItems - m_productsLeft; }

    ProductList m_items;
    std::array<FHandle<ProductWidget>, k_lapwingItems> m_itemWidgets;
    std::array<PriceChoice, k_lapwingItems> m_priceChoices{};
    std::size_t m_productsLeft = k_lapwingItems;
    /// Earned in the pricing half, and then still to drop.
    int m_chipsLeft = 1;
    int m_total = 0;
    int m_slot = -1;
    bool m_choiceOpen = false;
    bool m_dragEnabled = false;
    bool m_dropExplained = false;
    bool m_falling = false;
    bool m_landingLineDone = false;
    bool m_blinksDone = false;
    bool m_anyLanding = false;
    /// The landing sounds still to play in this landing.
    int m_landingSounds = 0;

    /// Where the digits and what shows the price stand in the first column; the others are offsets from it.
    std::vector<std::pair<FHandle<FWidget>, FPoint>> m_choiceHomes;

    LapwingBoard m_board{m_boardArea->getPosition()};
    FixedStepClock m_clock{LapwingBoard::k_stepMs};
    /// The steps of the chip's fall so far.
    int m_fallSteps = 0;
    CarriedPiece m_carried{*this};
    std::array<FHandle<BlinkingButton>, k_lapwingMostChips> m_chipGlows;
    FHandle<BlinkingButton> m_dropZoneGlow;
    FHandle<FFlashEffect> m_frameFlash = makeEffect<FFlashEffect>(m_buttonFrame);
    FHandle<FPulseEffect> m_chipPulse = makeEffect<FPulseEffect>();
    FHandle<FZoomEffect> m_stampZoom = makeEffect<FZoomEffect>(m_rightStamp);
    FHandle<Timeline> m_lights = makeEffect<Timeline>(*this);
};
