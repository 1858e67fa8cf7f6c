#include "game/rounds/bargain/BargainBarScreen.h"

void BargainBarScreen::startGame()
{
    queuePhases({[this] { say(m_startedText); }});
    say(m_welcomeText);
}
