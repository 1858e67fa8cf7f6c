#pragma once

#include "game/model/ScreenId.h"

#include <memory>

class FScreen;
class FWidget;
class Robot;

/// Plays one visit to one screen. It may look at whatever the screen knows, as a friend of its class, but it acts
/// only through the robot's pointer and keys.
class Player {
public:
    explicit Player(Robot& robot) : m_robot(robot) {}
    virtual ~Player() = default;

    /// Called again and again, with frames in between. It should act on what it sees rather than on what it did
    /// last, since the monkey may have been there in the meantime. An action that ends the visit does not return.
    virtual void play() {}

    /// What the monkey must leave alone, because it would end the run.
    virtual bool isOffLimits(const FWidget& /*widget*/) const { return false; }

    /// How far the play has come, for a screen that may rightly show the same things over and over for a while: the
    /// robot takes a new value as something new, as it takes a text that it has not seen.
    virtual int progress() const { return 0; }

protected:
    Robot& m_robot;
};

/// A screen that has no player of its own is only watched.
std::unique_ptr<Player> makePlayer(ScreenId id, Robot& robot, FScreen& screen);
