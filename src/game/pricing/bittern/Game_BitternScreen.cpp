#include "game/pricing/bittern/Game_BitternScreen.h"

#include "game/model/products/ProductScript.h"

namespace {

constexpr int k_firstStopView = 1;
/// Then one for each later stop: where the mist clears, and where its price is read.
constexpr int k_arrivalViews = 2;
constexpr int k_boardViews = 5;

constexpr FTiming k_approachTiming{800};
constexpr FTiming k_mistInTiming{800};
constexpr FTiming k_mistOutTiming{1500};
constexpr FTiming k_lanternTiming{1000};
constexpr FTiming k_stepAsideTiming{1000};
/// The reeds over a price are drawn down this far at a time.
constexpr int k_uncoverStep = 2;
constexpr int k_uncoverTickMs = 40;
constexpr Crowd::Raise k_rightCheer{.durationMs = 4000, .level = 48};
constexpr int k_lastTicks = 8;
constexpr int k_tickGapMs = 200;
/// Where the pads end from the second pick on, on the screen: a hint's width short of its right edge.
constexpr int k_padsEnd = 548;
/// The bird's body begins an eighth of its picture's width in from its left edge.
constexpr int k_birdBodyInset = 8;

} // namespace

Game_BitternScreen::Game_BitternScreen()
{
    lightArcade(m_lightRig);
    for (std::size_t stop = 0; stop < BitternRoad::k_stops; ++stop)
        m_stopWidgets[stop] = placeProduct(m_roadProducts[stop], *m_stops[stop], m_stopCover);
    for (const FHandle<FImage>& lantern : m_lanterns)
        lantern->setAlpha(0);
    for (std::size_t choice = 0; choice < m_choiceGlows.size(); ++choice) {
        m_choiceGlows[choice] = m_choiceRow->makeChild<BlinkingButton>(m_padGlow, m_hoverSound);
        m_choiceGlows[choice]->followHoverOf(*m_choices[choice]);
        // Each glow is a sheet over the whole row, so all of them lie behind the first pad.
        m_choiceGlows[choice]->placeBehind(m_choices[0].get());
    }
    BlinkingButton::formGroup(m_choiceGlows);
}

BitternRoad Game_BitternScreen::dealRoad()
{
    const auto between = [](float lowest, float highest, ProductCategory category = k_categoryAny) {
        return ProductQuery{.lowest = lowest, .highest = highest, .category = category, .gameType = k_screenBittern};
    };
    const ProductRule formsRoad = scriptRule(k_scriptBittern, k_lineItems);
    m_roadProducts = fetchProducts(
        k_scriptBittern, k_lineItems,
        {between(1, 9.99f, k_categoryGrocery), between(100, 999), between(1000, 9999), between(10000, 88999)},
        formsRoad);
    std::array<int, BitternRoad::k_stops> cents{};
    for (std::size_t stop = 0; stop < cents.size(); ++stop)
        cents[stop] = m_roadProducts[stop]->priceInCents();
    return BitternRoad(cents);
}

std::span<const FHandle<FImage>> Game_BitternScreen::slotsOf(std::size_t stop) const
{
    switch (stop) {
    case 1: return m_slots1;
    case 2: return m_slots2;
    default: return m_slots3;
    }
}

void Game_BitternScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_welcomeLine, k_approach);
}

void Game_BitternScreen::runPhase(BitternPhase phase)
{
    switch (phase) {
    case k_approach: return moveToView(k_firstStopView, k_presentFirst, k_approachTiming);
    case k_presentFirst: return presentProduct(m_stopWidgets[0], k_start);
    case k_start: return showFirstPrice();

    case k_mistIn: return rollMistIn();
    case k_jump: return jumpToStop();
    case k_mistOut: return fade(m_mist, 0, k_mistOutTiming, k_reveal);
    case k_reveal: return revealStop();
    case k_light: return lightLantern();
    case k_uncover: showBoard(); return uncoverPrice();
    case k_ask: return say(m_askLine, k_choose);
    case k_choose: return offerChoices();

    case k_stepAside: return stepAside();
    case k_verdict: return giveVerdict();
    case k_onward: return walkOn();
    case k_outcome: return announceOutcome();
    case k_end:
        if (!m_won)
            return lose();
        setMood(k_moodWinBig);
        return winPrize(Grade::k_win);
    }
}

void Game_BitternScreen::showFirstPrice()
{
    const int cents = m_road.cents(0);
    m_firstPrice->setText(formatShownCents(cents));
    m_firstPrice->setVisible(true);
    playWinSound();
    say(m_rulesLine, k_mistIn);
}

/// The prize just left behind is paid, and mist hides the walk to the next.
void Game_BitternScreen::rollMistIn()
{
    if (const int credit = m_road.credit(m_stop - 1); credit >= 1)
        payAtOnce(credit);
    hideChoices();
    setMood(k_moodThink);
    playSound(m_mistSound);
    m_mist->setAlpha(0);
    m_mist->setVisible(true);
    fade(m_mist, 255, k_mistInTiming, k_jump);
}

void Game_BitternScreen::jumpToStop()
{
    m_prizeProduct = m_roadProducts[m_stop];
    moveToView(k_arrivalViews + static_cast<int>(pick()), k_mistOut, {0});
}

void Game_BitternScreen::revealStop()
{
    setMood(k_moodClap);
    m_mist->setVisible(false);
    presentProduct(m_stopWidgets[m_stop], k_light);
}

void Game_BitternScreen::lightLantern()
{
    playSound(m_lanternSound);
    fade(m_lanterns[pick()], 255, k_lanternTiming);
    setMood(k_moodIdle);
    moveToView(k_boardViews + static_cast<int>(pick()), k_uncover);
}

void Game_BitternScreen::showBoard()
{
    const std::span<const FHandle<FImage>> slots = slotsOf(m_stop);
    const std::vector<int> digits = m_road.boardDigits(m_stop);
    // A longer price than the board has room for would pile its extra digits on the last.
    for (std::size_t place = 0; place < digits.size(); ++place)
        slots[std::min(place, slots.size() - 1)]->setImage(m_digitPictures[digits[place]]);
    playSound(m_coverSound);
}

/// The reeds over the price are drawn down from the top, a little at a time.
void Game_BitternScreen::uncoverPrice()
{
    FImage& cover = *m_covers[pick()];
    const int height = cover.getHeight();
    if (height <= 0)
        return goTo(k_ask);
    cover.setTopEdge(cover.getTop() + std::min(k_uncoverStep, height));
    wait(k_uncoverTickMs, &Game_BitternScreen::uncoverPrice);
}

void Game_BitternScreen::offerChoices()
{
    const std::vector<int> digits = m_road.offered(pick());
    // At the first pick the pads stand in the middle of the row, between the two prizes below. From the second on, the
    // boards stand close round every gap wide enough for a hint: the pads stand left of the middle, with their title
    // over them, and leave the room on their right to the hint.
    const int gap = m_choices[1]->getLeft() - m_choices[0]->getLeft();
    const int width = gap * static_cast<int>(digits.size() - 1) + m_choices[0]->getWidth();
    const bool centred = pick() == 0;
    const int left =
        centred ? (m_choiceRow->getWidth() - width) / 2 : k_padsEnd - m_choiceRow->screenRect().left - width;
    for (std::size_t choice = 0; choice < m_choices.size(); ++choice) {
        FButton& pad = *m_choices[choice];
        const bool offered = choice < digits.size();
        const FRect place =
            FRect::at({left + gap * static_cast<int>(choice), pad.getTop()}, {pad.getWidth(), pad.getHeight()});
        pad.setPosition(place.topLeft());
        pad.setVisible(offered);
        pad.setEnabled(offered);
        if (offered)
            pad.setCaption(makeText(std::to_wstring(digits[choice])));
        m_choiceGlows[choice]->image().setCenter(place.center());
        m_choiceGlows[choice]->setBlinking(offered);
    }
    const int middle = m_choiceRow->getLeft() + left + width / 2;
    for (FWidget& title : std::initializer_list<std::reference_wrapper<FWidget>>{*m_titlePlate, *m_choiceTitle}) {
        title.setCenter({middle, title.getCenter().y});
        title.setVisible(true);
    }
    setMood(k_moodThink);
    if (centred) {
        // At the bird, from the left, between the contestant's head and the prizes: from the pads it would cover their
        // name tag and the prize before. It points at the bird's body under the price's dollar sign, and rests on the
        // prize before.
        const FRect bird = m_birds[pick()]->screenRect();
        const int rest = m_stopWidgets[m_stop - 1]->screenRect().top;
        addHint(m_choiceHint, PopupSide::k_leftRising,
                MessagePopup::Anchor({bird.left + bird.width() / k_birdBodyInset, rest - MessagePopup::k_tipInset}));
    } else {
        const FRect last = m_choices[digits.size() - 1]->screenRect();
        addHint(m_choiceHint, PopupSide::k_rightRising, MessagePopup::Anchor({last.right, last.center().y}));
    }
    m_choosing = true;
}

void Game_BitternScreen::hideChoices()
{
    clearPopups();
    for (std::size_t choice = 0; choice < m_choices.size(); ++choice) {
        m_choices[choice]->setVisible(false);
        m_choiceGlows[choice]->setBlinking(false);
    }
    m_titlePlate->setVisible(false);
    m_choiceTitle->setVisible(false);
}

void Game_BitternScreen::onChoice(int choice)
{
    const auto picked = static_cast<std::size_t>(choice);
    if (!m_choosing || !m_choices[picked]->isEnabled())
        return;
    m_choosing = false;
    clearPopups();
    setMood(k_moodAnticipation);
    for (std::size_t other = 0; other < m_choices.size(); ++other) {
        m_choices[other]->setEnabled(false);
        m_choiceGlows[other]->setBlinking(false);
    }
    // The pick stays lit until the verdict.
    m_choiceGlows[picked]->holdStill();
    m_pickedRight = m_road.isRight(pick(), picked);
    getApplication().setPlaceholder(L"{digit}", std::to_wstring(m_road.offered(pick())[picked]));
    say(m_pickLine, k_stepAside);
}

/// The bittern walks off into the reeds, and the hundreds digit is seen.
void Game_BitternScreen::stepAside()
{
    const FHandle<FImage>& bird = m_birds[pick()];
    playSound(m_birdSound);
    slide(bird, m_birdSpots[pick()]->getPosition(), k_stepAsideTiming);
    fade(bird, 0, k_stepAsideTiming);
    goTo(m_pickedRight ? k_verdict : k_outcome);
}

void Game_BitternScreen::giveVerdict()
{
    if (m_stop == BitternRoad::k_picks) {
        getApplication().crowd().settleCrowd();
        getApplication().sound().playRepeatedEffect(k_lastTicks, k_tickGapMs);
        return goTo(k_onward);
    }
    getApplication().crowd().raiseCrowd(k_rightCheer);
    playWinTicks();
    say(m_rightLine, k_onward);
    setMood(k_moodWinMedium);
}

void Game_BitternScreen::walkOn()
{
    if (m_stop == BitternRoad::k_picks) {
        m_won = true;
        return goTo(k_outcome);
    }
    say(m_onwardLines[pick()], k_mistIn);
    ++m_stop;
}

void Game_BitternScreen::announceOutcome()
{
    hideChoices();
    if (m_won) {
        getApplication().crowd().settleCrowd();
        setMood(k_moodWinBig);
        return say(m_wonLine, k_end);
    }
    commiserate();
    getApplication().setPlaceholder(L"{hidden}", std::to_wstring(m_road.hiddenDigit(pick())));
    say(m_lostLine, k_end);
}
