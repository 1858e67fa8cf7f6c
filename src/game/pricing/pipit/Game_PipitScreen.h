#pragma once

#include "bindings/Game_PipitScreenBinding.h"
#include "game/pricing/pipit/PipitRules.h"

/// A tower of seven prices, a hundred dollars apart, with the prize's price somewhere on it. A window climbs the tower,
/// to the third mark in four seconds and to the top in forty more; stopping it with the price in its band wins the
/// prize. Left to climb, it is judged at the top.
///
/// The camera has five views: the set, the foot of the climb, its top, and the whole tower for the verdict, from nearer
/// for a window that has reached the third mark and from farther back for one stopped below it. The climb's two views
/// lie as far apart as the third and the top mark, so the window stands still on the screen as it rises.
class Game_PipitScreen final : public Game_PipitScreenBinding {
public:
    Game_PipitScreen();

private:
    friend class PipitPlayer;
    friend class PipitPlayTest;

    void startGame() override;
    void resetInputState() override;
    void onStartPressed(FButton&) override;
    void onStopPressed(FButton&) override;

    PipitScale dealScale();
    /// In whole dollars, the cents dropped.
    int price() const;
    void showScale(const PipitScale& scale);
    FPoint markTop(int mark) const;
    int arrowY() const;
    PipitBand band() const;

    void sayRules();
    void lowerProduct();
    void presentPrize();
    void offerStart();
    void sayClimb();
    void climbToThirdMark();
    void climbToTop();
    void onTimeOver();
    void halt(const SpokenLine& line);
    void revealPrice();
    void judge();
    void giveVerdict();

    FHandle<ProductWidget> m_productWidget;
    FPoint m_panelHome = m_productPanel->getPosition();
    PipitScale m_scale = dealScale();
    FHandle<FMoveEffect> m_windowMove = makeEffect<FMoveEffect>();
    bool m_startOffered = false;
    /// From the start of the climb until the window stops.
    bool m_climbing = false;
    bool m_won = false;
};
