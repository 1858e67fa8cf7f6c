#pragma once

#include "game/screen/EndSequence.h"
#include "game/screen/FalsePrice.h"
#include "game/screen/GameScreen.h"
#include "robot/players/OverlayPlayer.h"

/// The base of the players of all rounds and games. It sees to what comes after the play: it notes the result, closes
/// the helps and answers the end-of-show panel. Until there is a result, `playGame` has the turn.
class GamePlayer : public OverlayPlayer {
public:
    GamePlayer(Robot& robot, GameScreen& screen) : OverlayPlayer(robot, screen), m_game(screen)
    {
        // Every show of a season starts with one bidding round.
        const RobotOptions& options = robot.options();
        if (options.goal == Goal::k_season && robot.visitsTo(k_screenBiddersBench) > options.shows)
            robot.finish();
    }

    void play() override
    {
        if (m_game.isFinished() && std::exchange(m_notedFor, m_game.result()->player) != m_game.result()->player)
            m_robot.noteResult(*m_game.result());
        OverlayPlayer::play();
    }

    bool isOffLimits(const FWidget& widget) const override
    {
        return &widget == m_game.m_endContinueButton.get() || OverlayPlayer::isOffLimits(widget);
    }

protected:
    virtual void playGame() {}

    /// Presses the button that calls the price rightly against the false one when the robot wants to win, and the
    /// other one when it does not.
    void callPrice(int price, int falsePrice, const FWidget& higher, const FWidget& lower)
    {
        const bool higherIsRight = isRightCall(PriceCall::k_higher, price, falsePrice);
        m_robot.click(higherIsRight == m_robot.wantsToWin() ? higher : lower);
    }

private:
    void playScreen() final
    {
        if (m_game.m_productHelpPopup || m_game.m_endSequence->isStrikeHelpUp()) {
            m_robot.wait(1000);
            m_robot.click(FPoint{1, 1});
        } else if (!m_game.isFinished()) {
            playGame();
        } else if (m_game.m_endPromptLabel->isVisible()) {
            m_robot.click(*m_game.m_endQuitButton);
        }
    }

    GameScreen& m_game;
    FHandle<Profile> m_notedFor; ///< A tied final has a result for each player.
};
