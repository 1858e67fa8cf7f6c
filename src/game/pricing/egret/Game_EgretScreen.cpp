#include "game/pricing/egret/Game_EgretScreen.h"

Game_EgretScreen::Game_EgretScreen() = default;

void Game_EgretScreen::startGame() {}

void Game_EgretScreen::onUpdate(int elapsedMs)
{
    Game_EgretScreenBinding::onUpdate(elapsedMs);
    m_putting.update(elapsedMs);
}

void Game_EgretScreen::onPointerDown(const FPointerEvent& event)
{
    m_putting.press(event);
    Game_EgretScreenBinding::onPointerDown(event);
}

void Game_EgretScreen::fileResult() {}
