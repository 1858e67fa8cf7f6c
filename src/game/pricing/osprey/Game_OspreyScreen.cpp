#include "game/pricing/osprey/Game_OspreyScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/players/Profile.h"
#include "game/widgets/BackgroundLights.h"

namespace {

constexpr int k_climbView = 0;
constexpr int k_overview = 1;
constexpr int k_firstItemView = 2;
constexpr FTiming k_cut{0};
constexpr LineOptions k_lingering{.closeDelayMs = 2000};

constexpr int k_prizeDelayMs = 3000;
constexpr Crowd::Raise k_cheer{.durationMs = 4000, .level = Crowd::k_cheeringLevel};
constexpr int k_guessMs = 1000;
constexpr int k_dimMs = 2000;
constexpr int k_settleMs = 1000;
constexpr int k_sceneFadeMs = 2500;
constexpr int k_climbMusicFadeMs = 50;
constexpr int k_fallMusicFadeMs = 1;

constexpr int k_shortestWobbleGapMs = 500;
constexpr int k_longestWobbleGapMs = 4000;
constexpr float k_wobbleDegrees = 1;
constexpr FTiming k_wobbleOut{300};
constexpr FTiming k_wobbleBack{50};

constexpr float k_tumbleDegrees = -140;
constexpr FTiming k_tumbleTiming{500};
constexpr FTiming k_dropTiming{1000};

constexpr int k_winTicks = 10;
constexpr int k_winTickGapMs = 200;

int itemView(std::size_t item)
{
    return k_firstItemView + static_cast<int>(item);
}

} // namespace

Game_OspreyScreen::Game_OspreyScreen() : m_prizeIndex(service<FRandom>().index(k_ospreyPrizes.size()))
{
    const ProductQuery smallPrizes{.lowest = 5, .highest = 50, .gameType = k_screenOsprey, .count = k_ospreyItems};
    m_smallPrizes = fetchProducts(k_scriptOsprey, k_lineItems, {smallPrizes});
    for (std::size_t item = 0; item < k_ospreyItems; ++item)
        m_items[item] = placeProduct(m_smallPrizes[item], *m_frames[item], m_cover);

    m_dial = m_entryPanel->makeChild<DigitDisplay>(*this, DigitDisplay::slotsOf(m_digitSlots));
    m_dial->setChangeListener([this](int value) { m_submit->setEnabled(value > 0); });
    m_entryHome = m_entryPanel->getPosition();

    m_prizeProduct = makeHandle<Product>(grandPrize(), getApplication().numberFormat());
    m_showPrizeIntro = false;
    m_grandPrize->setText(formatAmount(grandPrize()));

    m_climber->setPivot(m_climberPivot->getPosition());
    m_wobble->setTarget(m_climberBody);
    m_tumble->setTarget(m_climber);
    m_spotScroll->setTarget(m_climbPanel);
    lightArcade(m_lightRig);
}

std::array<FHandle<FImage>, 3> Game_OspreyScreen::scaleParts() const
{
    return {m_scaleBoard, m_stepMarker, m_clouds};
}

// The opening

void Game_OspreyScreen::startGame()
{
    setPlayerPlaceholder(*activePlayer());
    setAmount(L"{grandPrize}", grandPrize());
    sayOpening(m_grandPrizeLines[m_prizeIndex], {grandPrize(), k_prizeDelayMs, m_prizeAmount->getCenter()},
               &Game_OspreyScreen::onGrandPrizeSaid);
}

void Game_OspreyScreen::onGrandPrizeSaid()
{
    setMood(k_moodIdle);
    moveToView(k_overview, &Game_OspreyScreen::explainRules);
}

void Game_OspreyScreen::explainRules()
{
    say(m_rulesLine, &Game_OspreyScreen::explainTheTop);
}

void Game_OspreyScreen::explainTheTop()
{
    say(m_secondRulesLine, &Game_OspreyScreen::approachFirstItem, k_lingering);
}

void Game_OspreyScreen::approachFirstItem()
{
    m_dialogueBox->clear();
    setMood(k_moodIdle);
    moveToView(itemView(0), &Game_OspreyScreen::announceNextItem);
}

// Each item

void Game_OspreyScreen::announceNextItem()
{
    if (itemsLeft() == 0)
        return finishWon();
    // The entry stands beside each item as it stands beside the first. It moves, hidden, while the host speaks, so
    // that it stands there by the time that its hints are placed from it.
    m_entryPanel->setPosition(m_entryHome + m_frames[m_current]->getPosition() - m_frames[0]->getPosition());
    switch (m_current) {
    case 0: return say(m_firstProductLines, &Game_OspreyScreen::presentItem);
    case k_ospreyItems - 1: return say(m_lastProductLines, &Game_OspreyScreen::presentItem);
    default: return say(m_nextProductLines, &Game_OspreyScreen::presentItem);
    }
}

void Game_OspreyScreen::presentItem()
{
    const FHandle<ProductWidget>& item = m_items[m_current];
    item->showProduct();
    m_productPending = true;
    presentProduct(item, &Game_OspreyScreen::remindOfEntry);
    openEntry();
}

void Game_OspreyScreen::openEntry()
{
    // Both by the first digit, on the stack's side of the card, the one over its top and the other under its bottom.
    addStackedHints(m_upHint, m_dial->slot(0), m_downHint, m_dial->slot(0), true);
    addHint(m_submitHint, PopupSide::k_leftHanging, *m_submit);
    setMood(k_moodThink);
    m_dial->setValue(0);
    m_submit->setEnabled(false);
    m_submit->setVisible(true);
    m_entryPanel->setVisible(true);
    m_dial->setEnabled(true);
}

void Game_OspreyScreen::remindOfEntry()
{
    if (m_productPending)
        remark(m_reminderLines);
}

void Game_OspreyScreen::submitGuess(FButton&)
{
    if (!m_dial->isEnabled() || m_dial->getValue() == 0)
        return;
    const int guess = m_dial->getValue();
    m_productPending = false;
    setMood(k_moodIdle);
    getApplication().sound().pauseProductSound();
    m_difference = OspreyMountain::stepsOff(guess, m_smallPrizes[m_current]->price);
    closeEntry();
    m_guessBlanks[m_current]->setVisible(false);
    m_guesses[m_current]->setText(formatAmount(guess));
    m_guesses[m_current]->setVisible(true);
    if (m_difference != 0) {
        playLoseSound();
        return wait(k_guessMs, &Game_OspreyScreen::prepareClimb);
    }

    playWinSound();
    getApplication().crowd().raiseCrowd(k_cheer);
    setMood(k_moodWinSmall);
    revealPrice();
    m_resultData = {m_mountain.total()};
    if (itemsLeft() == 1)
        return onItemSettled();
    moveToView(k_climbView, nothing, k_cut);
    say(m_exactLine, &Game_OspreyScreen::onItemSettled);
}

void Game_OspreyScreen::closeEntry()
{
    clearPopups();
    m_submit->setVisible(false);
    m_dial->setEnabled(false);
    m_entryPanel->setVisible(false);
}

/// The small prize is the player's, whatever the climb does.
void Game_OspreyScreen::revealPrice()
{
    const Product& prize = *m_smallPrizes[m_current];
    if (static_cast<int>(prize.price) > 0)
        paySmallItem(prize);
    m_priceBlanks[m_current]->setVisible(false);
    m_prices[m_current]->setText(formatAmount(static_cast<int>(prize.price)));
    m_prices[m_current]->setVisible(true);
    m_prices[m_current]->bringToFront();
}

void Game_OspreyScreen::onItemSettled()
{
    m_dialogueBox->setDoneHandler({});
    ++m_current;
    cutToPricingAux2();
}

void Game_OspreyScreen::cutToPricingAux2()
{
    moveToView(k_overview);
    wait(k_settleMs, &Game_OspreyScreen::showNextItemView);
}

void Game_OspreyScreen::showNextItemView()
{
    if (itemsLeft() == 0)
        return announceNextItem();
    moveToView(itemView(m_current), &Game_OspreyScreen::announceNextItem);
}

// The climb

void Game_OspreyScreen::prepareClimb()
{
    if (m_mountain.total() < OspreyMountain::k_highClimb)
        remark(m_lowClimbLines);
    else
        remark(m_highClimbLine);
    m_climb = m_mountain.climb(m_difference);
    m_resultData = {m_mountain.total()};
    moveToView(k_climbView, &Game_OspreyScreen::dimForClimb, k_cut);
}

void Game_OspreyScreen::dimForClimb()
{
    m_climbPanel->setVisible(true);
    for (const FHandle<FImage>& part : scaleParts())
        part->setAlpha(0);
    m_backgroundLights->switchOff(true);
    wait(k_dimMs, &Game_OspreyScreen::startClimb);
}

void Game_OspreyScreen::startClimb()
{
    playMusic(m_climbMusic);
    setMood(k_moodAnticipation);
    m_climbing = true;
    m_wobbleSteps->after(service<FRandom>().random(k_shortestWobbleGapMs, k_longestWobbleGapMs), [this] { wobble(); });
    m_dialogueBox->finishText();
    m_dialogueBox->setDoneHandler({});

    const FPoint foot = m_scaleBottom->getPosition();
    const FPoint top = m_scaleTop->getPosition();
    const FPoint rise =
        OspreyMountain::scalePoint(m_climb.to, foot, top) - OspreyMountain::scalePoint(m_climb.from, foot, top);
    const FTiming timing{m_climb.ms};
    slide(m_climber, m_climber->getPosition() + rise, timing,
          m_climb.falls ? Step(&Game_OspreyScreen::startFall) : Step(&Game_OspreyScreen::onClimbDone));
    // The light keeps to the climber.
    m_spotScroll->scrollTo(m_climbPanel->getContentOffset() - rise, timing);
}

/// He sways now and then on the way up.
void Game_OspreyScreen::wobble()
{
    if (!m_climbing)
        return;
    m_wobble->setCompletionListener(then([this] {
        m_wobble->setCompletionListener(then([this] {
            m_wobbleSteps->after(service<FRandom>().random(k_shortestWobbleGapMs, k_longestWobbleGapMs),
                                 [this] { wobble(); });
        }));
        m_wobble->rotateTo(0, k_wobbleBack);
    }));
    m_wobble->rotateTo(k_wobbleDegrees, k_wobbleOut);
}

void Game_OspreyScreen::onClimbDone()
{
    m_climbing = false;
    m_spotScroll->stop();
    revealPrice();
    ++m_current;
    getApplication().sound().fadeOutMusic(k_climbMusicFadeMs);
    playWinSound();

    // The gauge catches up while it cannot be seen, and comes back.
    const FPoint rise =
        OspreyMountain::scalePoint(m_climb.to, m_markerBottom->getPosition(), m_markerTop->getPosition()) -
        OspreyMountain::scalePoint(m_climb.from, m_markerBottom->getPosition(), m_markerTop->getPosition());
    m_stepMarker->setPosition(m_stepMarker->getPosition() + rise);
    for (const FHandle<FImage>& part : scaleParts())
        fade(part, 255, {k_sceneFadeMs}, part == m_scaleBoard ? Step(&Game_OspreyScreen::onSceneRestored) : nothing);

    if (itemsLeft() == 0)
        return finishWon();
    setMood(k_moodWinSmall);
    getApplication().setPlaceholder(L"{steps}", std::to_wstring(m_mountain.total()));
    say(m_afterClimbLines, nothing);
}

void Game_OspreyScreen::onSceneRestored()
{
    m_climbPanel->setVisible(false);
    m_backgroundLights->switchOff(false);
    if (itemsLeft() > 0)
        cutToPricingAux2();
}

// The fall

void Game_OspreyScreen::startFall()
{
    m_climbing = false;
    m_spotScroll->stop();
    revealPrice();
    playApplause();
    getApplication().sound().fadeOutMusic(k_fallMusicFadeMs);
    setMood(k_moodLoseBig);
    m_dialogueBox->setDoneHandler({});
    m_tumble->setCompletionListener(then(&Game_OspreyScreen::tumble));
    m_tumble->rotateTo(k_tumbleDegrees, k_tumbleTiming);
}

void Game_OspreyScreen::tumble()
{
    slide(m_climber, m_climber->getPosition() + m_fallOffset->getPosition(), k_dropTiming,
          &Game_OspreyScreen::finishLost);
    say(m_fallLine, nothing);
}

void Game_OspreyScreen::finishLost()
{
    playSound(m_fallSound);
    lose();
}

// The win

void Game_OspreyScreen::finishWon()
{
    if (result())
        return;
    getApplication().sound().playRepeatedEffect(k_winTicks, k_winTickGapMs);
    getApplication().crowd().settleCrowd();
    setMood(k_moodWinBig);
    filePrizeWon(m_mountain.grade());
    say(m_wonLines, [this] { queueFinishGame(); });
}

// The pointer

void Game_OspreyScreen::onPointerMove(const FPointerEvent& event)
{
    GameScreen::onPointerMove(event);
    if (getApplication().isPaused() || !m_dial->isEnabled() || !m_entryPanel->isVisible())
        return;
    const bool inside = m_entryPanel->getRect().contains(m_set->mapFromAncestor(event.position));
    if (inside && !m_hoverEntry)
        getApplication().sound().playSoundEffect(m_hoverSound);
    m_hoverEntry = inside;
}
