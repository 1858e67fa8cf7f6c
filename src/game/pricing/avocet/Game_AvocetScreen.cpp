#include "game/pricing/avocet/Game_AvocetScreen.h"

#include "framework/core/FMath.h"
#include "framework/core/FRandom.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int k_closeView = 1;
constexpr int k_turnMs = 1000;
constexpr int k_restMs = 1000;
constexpr float k_turnsKept = 1000;
constexpr FTiming k_shutterTiming{500};

std::wstring twoDigits(int number)
{
    return std::to_wstring(number / 10) + std::to_wstring(number % 10);
}

} // namespace

Game_AvocetScreen::Game_AvocetScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    m_truePrice->setText(formatAmount(m_prizeProduct->roundedPrice()));
    for (std::size_t index = 0; index < m_numbers.size(); ++index)
        m_numbers[index]->setText(twoDigits(m_wheel.number(index)));
    showAngle(0);
}

AvocetWheel Game_AvocetScreen::dealWheel()
{
    fetchPrize(k_scriptPrize4, {.lowest = 1000, .highest = 9999, .gameType = k_screenAvocet});
    return {m_prizeProduct->roundedPrice(), service<FRandom>()};
}

void Game_AvocetScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_welcomeLine, &Game_AvocetScreen::onOpeningSaid);
}

void Game_AvocetScreen::onOpeningSaid()
{
    remark(m_rulesLine);
    moveToView(k_closeView, &Game_AvocetScreen::startWheel);
}

void Game_AvocetScreen::startWheel()
{
    m_stop->setVisible(true);
    setMood(k_moodThinkHard);
    // Down from the button, clear of the prize above it
    addHint(m_stopHint, PopupSide::k_leftHanging, *m_stop);
    onWheelTick();
}

void Game_AvocetScreen::onWheelTick()
{
    m_stop->setEnabled(false);
    playSound(m_slideSound);
    m_turnElapsedMs = 0;
    m_wheel.turn();
}

void Game_AvocetScreen::onUpdate(int elapsedMs)
{
    GameScreen::onUpdate(elapsedMs);
    if (!m_turnElapsedMs || getApplication().isPaused())
        return;
    *m_turnElapsedMs += elapsedMs;
    const FProgress progress{*m_turnElapsedMs, k_turnMs};
    showAngle(progress.between(m_restAngle, m_restAngle + AvocetWheel::k_turnAngle));
    if (progress.isAtEnd())
        rest();
}

void Game_AvocetScreen::rest()
{
    playSound(m_restSound);
    m_restAngle += AvocetWheel::k_turnAngle;
    // A float holds every notch exactly only so far from 0, and a wheel left turning for days would drift off them:
    // whole turns come off once there are a thousand, which leaves the angles of any usual play as they were.
    if (m_restAngle <= -k_turnsKept * 360)
        m_restAngle += k_turnsKept * 360;
    m_turnElapsedMs.reset();
    m_stop->setEnabled(true);
    wait(k_restMs, &Game_AvocetScreen::onWheelTick);
}

void Game_AvocetScreen::showAngle(float degrees)
{
    m_record->setRotation(degrees);
    // The numbers ride round upright. At 0 degrees the first two stand either side of the top.
    const float radius = static_cast<float>(m_orbit->getWidth()) / 2;
    for (std::size_t index = 0; index < m_discs.size(); ++index) {
        const float fromTop = degrees + (static_cast<float>(index) - 0.5f) * AvocetWheel::k_turnAngle;
        const float radians = fromTop * std::numbers::pi_v<float> / 180;
        const FPoint arm{roundToInt(radius * std::sin(radians)), roundToInt(radius * std::cos(radians))};
        m_discs[index]->setCenter(m_orbit->getCenter() - arm);
    }
}

void Game_AvocetScreen::onStopClicked(FButton&)
{
    if (m_turnElapsedMs)
        return;
    cancelWait();
    m_stop->setEnabled(false);
    m_stop->setVisible(false);
    setMood(k_moodAnticipation);
    clearPopups();
    setAmount(L"{currentPrice}", m_wheel.reading());
    say(m_stoppedLine, &Game_AvocetScreen::onPriceSaid);
}

void Game_AvocetScreen::onPriceSaid()
{
    playSound(m_slideSound);
    slide(m_shutter, {m_shutter->getWidth(), 0}, k_shutterTiming, &Game_AvocetScreen::giveVerdict);
}

void Game_AvocetScreen::giveVerdict()
{
    if (m_wheel.reading() != m_prizeProduct->roundedPrice()) {
        commiserate();
        setAmount(L"{price}", m_prizeProduct->roundedPrice());
        remark(m_lostLine);
        return lose();
    }
    remark(m_wonLine);
    getApplication().crowd().settleCrowd();
    setMood(k_moodWinBig);
    winPrize();
}
