#include "game/pricing/egret/EgretPutting.h"

#include "game/pricing/egret/Game_EgretScreen.h"

EgretPutting::EgretPutting(Game_EgretScreen& game) : m_game(game) {}

void EgretPutting::start(int /*level*/) {}

void EgretPutting::update(int /*elapsedMs*/) {}

void EgretPutting::press(const FPointerEvent& /*event*/) {}
