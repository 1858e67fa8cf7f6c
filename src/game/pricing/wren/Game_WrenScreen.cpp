#include "game/pricing/wren/Game_WrenScreen.h"

#include "framework/core/FRandom.h"
#include "framework/media/FAssetProxy.h"

namespace {

constexpr int k_boardView = 0;
constexpr int k_tableView = 1;
constexpr FTiming k_toTable{800, EasingCurve::k_easeOut};
constexpr FTiming k_toBoard{1000, EasingCurve::k_easeOut};
constexpr FTiming k_homeward{350};
constexpr FTiming k_toSlot{500, EasingCurve::k_easeOut};
constexpr int k_lastFace = 6;
/// The call's hint opens to the left of its buttons from this column on.
constexpr std::size_t k_firstCallHintedLeft = 2;

void showFrame(FImage& image, const FHandle<FVideoAsset>& frames, int frame)
{
    const auto picture = makeHandle<FAssetProxy>(frames);
    picture->start(frame);
    image.setImage(picture);
    image.setVisible(true);
    image.bringToFront();
}

} // namespace

Game_WrenScreen::Game_WrenScreen()
{
    lightArcade(m_lightRig);
    placeProduct(m_prizeProduct, *m_prize)->showProduct();
    FRandom& random = service<FRandom>();
    m_dieFaces->ensureLoaded();
    for (std::size_t die = 0; die < k_places; ++die) {
        m_tumbles[die] = makeEffect<FFrameAnimation>();
        m_tumbles[die]->attachTo(*m_dice[die], m_dieFaces);
        m_tumbles[die]->gotoFrame(random.random(1, k_lastFace) - 1);
        m_homes[die] = m_corners[die] = m_dice[die]->getPosition();
    }
}

WrenBoard Game_WrenScreen::dealBoard()
{
    fetchPrize(k_scriptWren, {.lowest = 11111, .highest = 66666, .gameType = k_screenWren});
    return WrenBoard(m_prizeProduct->roundedPrice());
}

void Game_WrenScreen::startGame()
{
    setMood(k_moodWinSmall);
    say(m_welcomeText, k_firstDigit);
}

void Game_WrenScreen::runPhase(WrenPhase phase)
{
    switch (phase) {
    case k_firstDigit: return revealFirstDigit();
    case k_nextThrow:
        if (m_place >= k_places) {
            m_nextGlow->setVisible(false);
            return say(m_allThrownText, k_allThrown);
        }
        m_nextGlow->setCenter(m_slots[m_place]->getCenter());
        m_nextGlow->setVisible(true);
        // The hints point at the table as it stands once the camera is there.
        moveToView(k_tableView, &Game_WrenScreen::hintThrow, k_toTable);
        return awaitThrow();
    case k_placeDie: return placeDie();
    case k_tooShort: return say(m_tooShortText, k_throwAgain);
    case k_throwAgain:
        returnDie();
        awaitThrow();
        return hintThrow();
    case k_equalFace:
        playWinSound();
        showDigit(m_place, m_board.digit(m_place), true);
        showDigit(m_place, m_board.digit(m_place), false);
        ++m_place;
        return say(m_equalText, k_nextThrow);
    case k_askCall: return say(m_chooseText, k_offerCall);
    case k_offerCall: return showChoiceButtons(true);
    case k_higherForYou: setCall(Call::k_higher); return say(m_autoHigherText, k_nextThrow);
    case k_lowerForYou: setCall(Call::k_lower); return say(m_autoLowerText, k_nextThrow);
    case k_allThrown: return m_board.allEqual() ? say(m_allEqualText, k_won) : goTo(k_announceCheck);
    case k_announceCheck: return announceCheck();
    case k_check: return check();
    // The board stays in sight while the host gives the verdict.
    case k_won: return say(m_wonText, [this] { winPrize(Grade::k_neutral); });
    case k_lost:
        // The digits after the wrong call stay hidden: the host names the whole price.
        setAmount(L"{price}", m_prizeProduct->roundedPrice());
        return say(m_lostText, [this] { lose(Grade::k_neutral); });
    }
}

void Game_WrenScreen::revealFirstDigit()
{
    m_firstDigit->setText(std::to_wstring(m_board.firstDigit()));
    m_firstGlow->setVisible(true);
    m_firstGlow->bringToFront();
    say(m_firstDigitText, k_nextThrow);
}

/// Any die will do, even one that already stands on the board.
void Game_WrenScreen::awaitThrow()
{
    m_awaitingThrow = true;
    clearPopups();
    // It stays up while the player throws; nothing waits for its end.
    say(m_throwText);
}

void Game_WrenScreen::hintThrow()
{
    // Not once the die is thrown, nor over the bubble that tells why a throw did not count.
    if (!m_awaitingThrow || !popups().empty())
        return;
    // From the last die at home, so that the bubble opens beyond the row rather than over the others. From its home,
    // where a die that is going back will stand.
    std::size_t atHome = k_places - 1;
    while (atHome > 0 && m_corners[atHome] != m_homes[atHome])
        --atHome;
    const FImage& die = *m_dice[atHome];
    const FRect home = FRect::at(m_homes[atHome], die.getSize());
    const FRect onScreen = FRect::between(die.mapToScreen(home.topLeft()), die.mapToScreen({home.right, home.bottom}));
    addHint(m_diceHint, PopupSide::k_rightRising, MessagePopup::Anchor({onScreen.right, onScreen.center().y}));
    // At the line itself, the foot of the felt past it.
    const FRect felt = m_landingZone->screenRect();
    addHint(m_lineHint, PopupSide::k_leftRising, MessagePopup::Anchor({felt.left, felt.bottom}));
}

// The dice

DiceFelt Game_WrenScreen::felt() const
{
    return {m_landingZone->getRect(), m_throwZone->getRect(), m_dice[0]->getSize()};
}

FRect Game_WrenScreen::dieRect(std::size_t die) const
{
    return FRect::at(m_corners[die], m_dice[die]->getSize());
}

void Game_WrenScreen::onPointerDown(const FPointerEvent& event)
{
    GameScreen::onPointerDown(event);
    if (!m_awaitingThrow || m_held || !event.isPrimary() || getApplication().isPaused())
        return;
    const FPoint position = m_set->mapFromAncestor(event.position);
    for (std::size_t die = 0; die < k_places; ++die)
        if (dieRect(die).contains(position))
            return pickUp(die, position);
}

void Game_WrenScreen::pickUp(std::size_t die, FPoint position)
{
    m_awaitingThrow = false;
    m_held = die;
    m_trail.clear();
    // A die still on its way home gets there at once.
    m_dieMove->clearCompletionListeners();
    m_dieMove->finish();
    playSound(m_pickUpSound);
    m_dice[die]->bringToFront();
    m_heldCentre = position;
    m_corners[die] = felt().cornerOf(position);
    m_dice[die]->setPosition(m_corners[die]);
    getApplication().changeCursor(CursorType::k_grab);
}

void Game_WrenScreen::onPointerMove(const FPointerEvent& event)
{
    GameScreen::onPointerMove(event);
    if (!m_held)
        return;
    m_heldCentre = m_set->mapFromAncestor(event.position);
    m_corners[*m_held] = felt().cornerOf(m_heldCentre);
    m_dice[*m_held]->setPosition(m_corners[*m_held]);
}

void Game_WrenScreen::onUpdate(int elapsedMs)
{
    GameScreen::onUpdate(elapsedMs);
    if (m_held && !getApplication().isPaused())
        m_trail.add(m_heldCentre, elapsedMs);
}

void Game_WrenScreen::onPointerUp(const FPointerEvent& event)
{
    GameScreen::onPointerUp(event);
    if (!m_held || !event.isPrimary())
        return;
    m_thrown = *std::exchange(m_held, std::nullopt);
    getApplication().restoreDefaultCursor();
    const FRect die = dieRect(m_thrown);
    const FRect zone = m_throwZone->getRect();
    if (DiceFelt::isDieInside(die, zone))
        throwDie();
    else
        refuseThrow(die.top < zone.top ? m_farEndHint : m_offTableHint);
}

void Game_WrenScreen::throwDie()
{
    m_throw = DieThrow::fromDrag(felt(), m_trail);
    if (!m_throw)
        return refuseThrow(m_stillHint);
    clearPopups();
    runLeg(m_throw->firstLeg());
}

void Game_WrenScreen::runLeg(const DieThrow::Leg& leg)
{
    m_leg = leg;
    m_corners[m_thrown] = leg.to;
    m_dieMove->setTarget(m_dice[m_thrown]);
    m_dieMove->setCompletionListener(then(&Game_WrenScreen::onLegDone));
    m_dieMove->moveTo(leg.to, {leg.ms});
    m_tumbles[m_thrown]->play({.last = k_lastFace - 1, .ms = leg.tumbleMs, .loop = true});
}

void Game_WrenScreen::onLegDone()
{
    if (m_leg.isLast)
        return onThrowFinished();
    playSound(m_bounceSound);
    runLeg(m_throw->nextLeg(service<FRandom>()));
}

void Game_WrenScreen::onThrowFinished()
{
    m_dieMove->clearCompletionListeners();
    if (!felt().hasLanded(m_corners[m_thrown])) {
        m_tumbles[m_thrown]->gotoFrame(m_tumbles[m_thrown]->getFrame());
        return goTo(k_tooShort);
    }
    const int face = service<FRandom>().random(1, k_lastFace);
    m_tumbles[m_thrown]->gotoFrame(face - 1);
    m_board.setFace(m_place, face);
    playSound(m_dropSound);
    say(m_rollTexts[face - 1], k_placeDie);
}

/// The die goes back to where it stood at the start, and any die may be thrown.
void Game_WrenScreen::returnDie()
{
    m_dieMove->clearCompletionListeners();
    m_dieMove->setTarget(m_dice[m_thrown]);
    m_dieMove->moveTo(m_homes[m_thrown], k_homeward);
    m_corners[m_thrown] = m_homes[m_thrown];
    m_awaitingThrow = true;
}

/// A throw that does not start is no silent failure: a bubble by the table says why, until the next click.
void Game_WrenScreen::refuseThrow(const FText& reason)
{
    returnDie();
    clearPopups();
    // Beside the die's home, where it is picked up again, rather than over the contestant
    const FHandle<FImage>& die = m_dice[m_thrown];
    addPopup(reason, PopupSide::k_rightRising, MessagePopup::Anchor(die->mapToScreen(dieRect(m_thrown).center())));
    replayPopups();
}

void Game_WrenScreen::placeDie()
{
    const int face = m_board.face(m_place);
    const FHandle<FImage>& slot = m_slots[m_place];
    showFrame(*slot, m_dieFaces, face - 1);
    m_corners[m_thrown] = slot->getPosition();
    m_dieMove->setTarget(m_dice[m_thrown]);
    m_dieMove->moveTo(slot->getPosition(), k_toSlot);
    moveToView(k_boardView, nothing, k_toBoard);

    static constexpr std::array k_next{k_equalFace, k_higherForYou, k_lowerForYou, k_askCall};
    say(m_placedTexts[face - 1], k_next[static_cast<std::size_t>(m_board.setFace(m_place, face))]);
}

// The calls

void Game_WrenScreen::showChoiceButtons(bool shown)
{
    m_callOffered = shown;
    for (const auto& [button, mark] : {std::pair(m_higher, m_higherMarks[m_place]), {m_lower, m_lowerMarks[m_place]}}) {
        button->setCenter(mark->getCenter());
        button->bringToFront();
        button->setVisible(shown);
    }
    if (!shown)
        return clearPopups();
    setMood(k_moodThink);
    // At the mark that the button has just been moved onto: the move reaches the button itself only later. The bubble
    // rests on the row of dice, and the last columns leave it no room on their right, where it would be pushed back
    // over the buttons.
    const FWidget& mark = *m_higherMarks[m_place];
    MessagePopup::Anchor higher(*m_higher);
    higher.center = {mark.mapToScreen(mark.getCenter()).x, m_firstDigit->screenRect().top - MessagePopup::k_tipInset};
    addHint(m_choiceHint, m_place < k_firstCallHintedLeft ? PopupSide::k_rightRising : PopupSide::k_leftRising, higher);
}

void Game_WrenScreen::callByHand(Call call)
{
    if (!m_callOffered)
        return;
    showChoiceButtons(false);
    // The contestant has made up their mind, and does not stand thinking through the throws and the verdict.
    setMood(k_moodIdle);
    setCall(call);
    goTo(k_nextThrow);
}

void Game_WrenScreen::setCall(Call call)
{
    m_board.setCall(m_place, call);
    const FHandle<FImage>& mark = (call == Call::k_higher ? m_higherMarks : m_lowerMarks)[m_place];
    mark->setVisible(true);
    mark->bringToFront();
    ++m_place;
}

void Game_WrenScreen::announceCheck()
{
    m_place = *m_board.nextToCheck();
    const int face = m_board.face(m_place);
    if (face == 1)
        return say(m_checkOneText, k_check);
    if (face == k_lastFace)
        return say(m_checkSixText, k_check);
    say(m_board.call(m_place) == Call::k_higher ? m_checkHigherText : m_checkLowerText, k_check);
}

void Game_WrenScreen::check()
{
    const int digit = m_board.digit(m_place);
    showDigit(m_place, digit, digit > m_board.face(m_place));
    if (!m_board.check(m_place))
        return goTo(k_lost);
    playWinSound();
    const bool isLast = !m_board.nextToCheck();
    say(m_board.call(m_place) == Call::k_higher ? m_rightHigherText : m_rightLowerText,
        isLast ? k_won : k_announceCheck);
}

void Game_WrenScreen::showDigit(std::size_t place, int digit, bool above)
{
    showFrame(*(above ? m_highDigits : m_lowDigits)[place], m_digitPlates, digit);
}
