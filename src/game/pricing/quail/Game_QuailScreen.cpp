#include "game/pricing/quail/Game_QuailScreen.h"

#include "game/model/products/ProductScript.h"
#include "game/widgets/BlinkingButton.h"

#include <cmath>

namespace {

enum View { k_safeView, k_productView, k_dialView };

constexpr FTiming k_cameraTiming{2000, EasingCurve::k_easeOut};
constexpr float k_turnDegrees = -360.f / QuailLock::k_dials;
constexpr FTiming k_turnTiming{500};
constexpr float k_wheelDegrees = 400;
constexpr FTiming k_wheelTiming{5000};
constexpr int k_openTicks = 8;
constexpr int k_openTickGapMs = 200;
constexpr FFrameRange k_chase{.first = 0, .last = 4, .ms = 1000, .loop = true};
constexpr FFrameRange k_winLampBlink{.first = 0, .last = 1, .ms = 1000, .loop = true};
constexpr FFrameRange k_lossLampBlink{.first = 0, .last = 1, .ms = 500, .loop = true};
constexpr Crowd::Raise k_consolation{.durationMs = 3000, .level = 40, .applauseOnly = true};

} // namespace

Game_QuailScreen::Game_QuailScreen()
{
    lightArcade(m_lightRig);
    m_productWidget = placeProduct(m_combinationProduct, *m_productSpot);
    m_productWidget->showProduct();
    layoutDials();
    makeLights();
    for (std::size_t wheel = 0; wheel < m_wheelRotations.size(); ++wheel) {
        m_wheelRotations[wheel] = makeEffect<FRotateEffect>();
        m_wheelRotations[wheel]->setTarget(m_wheels[wheel]);
    }
}

QuailLock Game_QuailScreen::fetchCombination()
{
    pickPrize();
    m_combinationProduct = pickCombinationProduct();
    return QuailLock(m_combinationProduct->roundedPrice());
}

void Game_QuailScreen::pickPrize()
{
    fetchPrize(k_scriptPrize5, {.lowest = 2000, .highest = 9999, .gameType = k_screenQuail});
}

ProductRef Game_QuailScreen::pickCombinationProduct()
{
    const ProductQuery query{.lowest = 102, .highest = 987, .gameType = k_screenQuail};
    return fetchProducts(k_scriptQuail, k_lineItems, {query}, scriptRule(k_scriptQuail, k_lineItems)).front();
}

/// Rank p stands at 120 p degrees round its dial, so that a dial turned p times shows it at the notch.
void Game_QuailScreen::layoutDials()
{
    for (std::size_t dial = 0; dial < QuailLock::k_dials; ++dial) {
        FWidgetContainer& container = *m_dials[dial];
        const FPoint middle{container.getWidth() / 2, container.getHeight() / 2};
        container.setPivot(middle);
        for (int rank = 0; rank < static_cast<int>(QuailLock::k_dials); ++rank) {
            const std::size_t index = dial * QuailLock::k_dials + static_cast<std::size_t>(rank);
            m_sectors[index]->setPivot(middle);
            m_sectors[index]->setRotation(-k_turnDegrees * static_cast<float>(rank));
            const int digit = m_lock.digitAt(rank);
            m_digits[index]->setText(std::to_wstring(digit));
            m_digitBars[index]->setVisible(digit == 6 || digit == 9);
        }
        m_dialRotations[dial] = makeEffect<FRotateEffect>();
        m_dialRotations[dial]->setTarget(m_dials[dial]);
        m_dialRotations[dial]->setCompletionListener(then([this, dial] { m_turning[dial] = false; }));

        const FHandle<BlinkingButton>& glow = m_dialButtons[dial] =
            m_set->makeChild<BlinkingButton>(m_dialGlow, m_hoverSound);
        glow->joinGroup(container);
        glow->setHitRect(container.getRect());
        glow->setBlinking(false);
    }
    BlinkingButton::formGroup(m_dialButtons);
}

void Game_QuailScreen::makeLights()
{
    m_chaseLights->attachTo(*m_chase, m_chaseFrames);
    m_winLampLight->attachTo(*m_winLamp, m_winLampFrames);
    m_winLampLight->gotoFrame(1);
    m_lossLampLight->attachTo(*m_lossLamp, m_lossLampFrames);
}

void Game_QuailScreen::startGame()
{
    setMood(k_moodIdle);
    queuePhases({k_toProduct});
    say(m_openingLine);
}

void Game_QuailScreen::runPhase(QuailPhase phase)
{
    switch (phase) {
    case k_toProduct:
        return moveToView(
            k_productView, [this] { presentProduct(m_productWidget, &Game_QuailScreen::onCombinationShown); },
            k_cameraTiming);
    case k_toDials:
        setMood(k_moodThink);
        clearPopups();
        return moveToView(k_dialView, &Game_QuailScreen::offerDials, k_cameraTiming);
    case k_spin: return moveToView(k_safeView, &Game_QuailScreen::spinWheels, k_cameraTiming);
    case k_judge: return judge();
    case k_finish: return finish();
    }
}

/// The dials can be turned from here, while the camera goes to them.
void Game_QuailScreen::onCombinationShown()
{
    setMood(k_moodIdle);
    m_inputEnabled = true;
    queuePhases({k_toDials});
    say(m_productLine);
}

/// The line ends with nothing in the queue; the contestant has the turn. The hints are placed once the camera has
/// come to the dials, where they stand on the screen.
void Game_QuailScreen::offerDials()
{
    addHint(m_turnHint, PopupSide::k_leftRising, *m_dials[0]);
    addHint(m_openHint, PopupSide::k_leftHanging, *m_openHintSpot);
    for (const FHandle<BlinkingButton>& glow : m_dialButtons) {
        glow->setBlinking(true);
        glow->startBlinking();
    }
    say(m_dialsReadyLine);
    m_open->setVisible(true);
}

/// A release anywhere on a dial's square turns it, whatever is drawn over it there, such as the shadow of its notch.
void Game_QuailScreen::onPointerUp(const FPointerEvent& event)
{
    PricingGameScreen::onPointerUp(event);
    if (!event.isPrimary() || getApplication().isPaused())
        return;
    const FPoint position = m_set->mapFromAncestor(event.position);
    for (std::size_t dial = 0; dial < QuailLock::k_dials; ++dial) {
        if (m_dials[dial]->getRect().contains(position))
            return turnDial(dial);
    }
}

void Game_QuailScreen::turnDial(std::size_t dial)
{
    if (!m_inputEnabled || m_turning[dial])
        return;
    m_turning[dial] = true;
    m_lock.turn(dial);
    // From the angle where the last turn ended, with a whole turn taken off, so that the angles stay small.
    FWidgetContainer& container = *m_dials[dial];
    container.setRotation(std::fmod(std::round(container.getRotation()), 360.f));
    const int steps = m_lock.position(dial) == 0 ? static_cast<int>(QuailLock::k_dials) : m_lock.position(dial);
    m_dialRotations[dial]->rotateTo(k_turnDegrees * static_cast<float>(steps), k_turnTiming);
}

void Game_QuailScreen::onCheckClicked(FButton&)
{
    if (!m_inputEnabled)
        return;
    setMood(k_moodAnticipation);
    if (m_lock.showsADigitTwice())
        return say(m_sameDigitLine);
    m_inputEnabled = false;
    for (std::size_t dial = 0; dial < QuailLock::k_dials; ++dial) {
        m_dialButtons[dial]->setBlinking(false);
        if (m_lock.position(dial) == 0 && !m_turning[dial])
            m_dials[dial]->setRotation(0);
    }
    clearPopups();
    m_open->setVisible(false);
    queuePhases({k_spin});
    say(m_submitLine);
}

/// The lock's wheels turn; the first to stop brings the verdict.
void Game_QuailScreen::spinWheels()
{
    m_wheelRotations[0]->setCompletionListener(then(k_judge));
    for (const FHandle<FRotateEffect>& turn : m_wheelRotations)
        turn->rotateTo(k_wheelDegrees, k_wheelTiming);
}

void Game_QuailScreen::judge()
{
    queuePhases({k_finish});
    m_won = m_lock.isOpen();
    if (m_won) {
        getApplication().sound().playRepeatedEffect(k_openTicks, k_openTickGapMs);
        say(m_wonLine);
        m_chaseLights->play(k_chase);
        m_winLampLight->play(k_winLampBlink);
        m_openSign->setVisible(true);
        return setMood(k_moodWinBig);
    }
    commiserate();
    // The safe stays shut, but the contestant still learns the combination.
    setAmount(L"{itemPrice}", m_lock.combination());
    say(m_lostLine);
    m_lossLampLight->play(k_lossLampBlink);
    m_shutSign->setVisible(true);
}

void Game_QuailScreen::finish()
{
    if (!m_won) {
        getApplication().crowd().raiseCrowd(k_consolation);
        return lose();
    }
    getApplication().crowd().settleCrowd();
    m_prizesWon.push_back(m_prizeProduct);
    m_prizesWon.push_back(m_combinationProduct);
    win();
}
