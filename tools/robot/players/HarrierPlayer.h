#pragma once

#include "game/pricing/harrier/Game_HarrierScreen.h"
#include "robot/players/GamePlayer.h"

/// It knows each price and each key. To win it prices both items, takes the small prize's key and then the harrier
/// key, and carries each to its lock with the mouse. To lose it prices the first item, takes the dud and misses the
/// second.
class HarrierPlayer final : public GamePlayer {
public:
    using Screen = Game_HarrierScreen;

    HarrierPlayer(Robot& robot, Screen& screen) : GamePlayer(robot, screen), m_screen(screen) {}

private:
    void playGame() override
    {
        // The host's last words say what to do: they are read first.
        if (m_screen.dialogueBox()->isTyping())
            return;
        if (m_screen.m_choosingPrice)
            return choosePrice();
        if (m_screen.m_keysClickable)
            return m_robot.click(m_screen.m_keyButtons[pickKey()]->button()), void();
        if (m_screen.m_dragging)
            carryKey();
    }

    void choosePrice()
    {
        const bool right = m_screen.m_prices[m_screen.m_round].realOnRight;
        const bool answerRight = m_robot.wantsToWin() || m_screen.m_round == 0;
        m_robot.click(m_screen.m_priceButtons[right == answerRight ? 1 : 0]->button());
    }

    std::size_t pickKey() const
    {
        const KeyRole wanted = !m_robot.wantsToWin()              ? KeyRole::k_dud
                               : m_screen.m_takenKeyRoles.empty() ? KeyRole::k_smallPrize
                                                                  : KeyRole::k_harrier;
        for (std::size_t key = 0; key < k_harrierKeys; ++key)
            if (m_screen.m_keyRoles[key] == wanted)
                return key;
        return 0;
    }

    /// From where the key hangs at the pointer to the lock, in a few moves, and let go over it.
    void carryKey()
    {
        const FButton& lock = *m_screen.m_lockButtons[static_cast<std::size_t>(m_screen.m_lock)];
        const FImage& key = *m_screen.m_dragKey;
        m_robot.drag(key.getCenter(), lock.mapToScreen(lock.getCenter()), k_carryFrames);
    }

    static constexpr int k_carryFrames = 12;

    Screen& m_screen;
};
