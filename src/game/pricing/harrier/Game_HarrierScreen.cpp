#include "game/pricing/harrier/Game_HarrierScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"
#include "game/widgets/ContestantPanel.h"

#include <algorithm>

namespace {

constexpr int k_pricesView = 0;
constexpr int k_keysView = 1;
constexpr int k_locksView = 2;

constexpr int k_introTimerMs = 2500;
constexpr int k_digitSlideMs = 200;
constexpr int k_answerRiseMs = 500;
constexpr int k_answerShownMs = 2000;
constexpr int k_keyGrowMs = 1000;
constexpr int k_keyFadeMs = 500;
constexpr int k_keyTurnFramesMs = 1000;
constexpr int k_keyTurnMs = 1000;
constexpr float k_keyTurnDegrees = 225;
constexpr int k_wonPanelMs = 750;
constexpr int k_beforeLocksMs = 1000;
constexpr int k_afterPrizeMs = 500;
constexpr int k_beforeEndMs = 500;
/// Of the frame's lines for the last product, the one that says how many are left.
constexpr std::size_t k_oneMoreLine = 1;
constexpr int k_afterPrizesMs = 1000;
constexpr int k_betweenKeysMs = 250;
constexpr int k_musicFadeMs = 4000;
constexpr int k_doorFadeMs = 600;
constexpr int k_harrierTicks = 10;
constexpr FTiming k_toLocksTiming{2000, EasingCurve::k_easeOut};
/// The carried key is held at this share of its width and height.
constexpr int k_holdPercent = 40;
/// The key icons of the contestant panel, in its coordinates.
constexpr FPoint k_firstKeyIcon{28, 12};
constexpr int k_keyIconPitch = 48;
/// Small enough for the sum to stay on the screen over the last locker.
constexpr float k_cashCounterScale = .7f;
/// Small enough to stay within the big prize's locker, over its top, while a key is tried.
constexpr float k_tryCounterScale = .5f;

constexpr Crowd::Raise k_cheer{.durationMs = 4000, .level = 48};
constexpr Crowd::Raise k_smallCheer{.durationMs = 2000, .level = 48};
constexpr Crowd::Raise k_cashCheer{.durationMs = 3000, .level = 64};
constexpr Crowd::Raise k_applause{.durationMs = 3000, .level = 48, .applauseOnly = true};

} // namespace

Game_HarrierScreen::Game_HarrierScreen()
{
    fetchProducts();
    fetchPrizes();
    shuffleKeys();
    lightArcade(m_lightRig);
    makePriceButtons();
    makeKeyButtons();
    makeLockGlows();
    m_keyTurnFrames->ensureLoaded();
    m_keyTurnAnim->attachTo(*m_dragKey, m_keyTurnFrames);
    m_keyTurnAnim->setCompletionListener(queued([this] { onKeyTurnAnimDone(); }));
    m_keyRotate->setTarget(m_dragKey);
    m_keyRotate->setCompletionListener(queued([this] { onKeyTurned(); }));
    m_keyFade->setCompletionListener(queued([this] { onKeyFadeDone(); }));
    for (std::size_t key = 0; key < k_harrierKeys; ++key)
        m_keyHomes[key] = m_keys[key]->getRect();
    for (std::size_t item = 0; item < k_harrierItems; ++item) {
        m_leftDigitHomes[item] = m_leftDigits[item]->getPosition();
        m_rightDigitHomes[item] = m_rightDigits[item]->getPosition();
    }
    for (std::size_t icon = 0; icon < m_keyIcons.size(); ++icon) {
        m_keyIcons[icon] = makeHandle<FImage>(m_keyIcon);
        m_keyIcons[icon]->setPosition(k_firstKeyIcon + FPoint{static_cast<int>(icon) * k_keyIconPitch, 0});
        m_keyIcons[icon]->setIgnoreInput(true);
    }
    setupPlay();
}

void Game_HarrierScreen::fetchProducts()
{
    // Whole dollars of two digits: 99.60 would read as "00".
    const ProductQuery items{.lowest = 9.5f, .highest = 99.49f, .gameType = k_screenHarrier, .count = k_harrierItems};
    m_products = PricingGameScreen::fetchProducts(k_scriptHarrier, k_lineItems, {items});
    FRandom& random = service<FRandom>();
    for (std::size_t item = 0; item < k_harrierItems; ++item) {
        m_prices[item] = dealHarrierPrice(m_products[item]->price, random);
        const HarrierPrice& price = m_prices[item];
        m_leftDigits[item]->setText(std::to_wstring(price.digits[0]));
        m_middleDigits[item]->setText(std::to_wstring(price.digits[1]));
        m_rightDigits[item]->setText(std::to_wstring(price.digits[2]));
        m_answerMiddle[item]->setText(std::to_wstring(price.digits[1]));
        m_answerLeft[item]->setText(price.realOnRight ? L"" : std::to_wstring(price.digits[0]));
        m_answerRight[item]->setText(price.realOnRight ? std::to_wstring(price.digits[2]) : L"");
        m_smallProductWidgets[item] = placeProduct(m_products[item], *m_smallProductSlots[item]);
        m_smallProductWidgets[item]->setIgnoreInput(true);
    }
    logPrices();
}

void Game_HarrierScreen::logPrices() const
{
    for (const HarrierPrice& price : m_prices) {
        gameLog.write("Real price {}", price.realPrice);
        gameLog.write("Fake price {}", price.fakePrice);
    }
}

void Game_HarrierScreen::fetchPrizes()
{
    // Two prizes that are not cash, the cheaper of them behind the small lock; the big lock keeps the cash.
    const ProductQuery prizes{.lowest = 200, .highest = 9999, .gameType = k_screenHarrier, .count = 2};
    m_prizes = PricingGameScreen::fetchProducts(k_scriptHarrier, k_linePrizes, {prizes});
    std::ranges::sort(m_prizes, {}, [](const ProductRef& prize) { return prize->price; });
    const int cash = drawHarrierCash(service<FRandom>());
    m_prizes.push_back(makeHandle<Product>(cash, getApplication().numberFormat()));
    m_prizeProduct = m_prizes[k_harrierBigLock];
    for (std::size_t lock = 0; lock < m_prizeWidgets.size(); ++lock) {
        m_prizeWidgets[lock] = placeProduct(m_prizes[lock], *m_prizeFrames[lock], m_lockerDoors[lock]);
        m_prizeWidgets[lock]->setIgnoreInput(true);
    }
    m_cashAmount->setText(formatAmount(cash));
}

std::size_t Game_HarrierScreen::cashIndex() const
{
    return static_cast<std::size_t>(std::ranges::find(k_harrierCashPrizes, cashAmount()) - k_harrierCashPrizes.begin());
}

void Game_HarrierScreen::shuffleKeys()
{
    m_keyRoles = shuffleHarrierKeys(service<FRandom>());
    gameLog.write("order of keys, left to right");
    for (const KeyRole role : m_keyRoles)
        gameLog.write("{}", keyRoleName(role));
}

void Game_HarrierScreen::makePriceButtons()
{
    for (std::size_t side = 0; side < m_priceButtons.size(); ++side) {
        const FHandle<BlinkingButton>& button = m_priceButtons[side] =
            m_choiceLayer->makeChild<BlinkingButton>(m_outerDigitGlow, m_hoverSound);
        button->button().setClickListener(then([this, side] { onPriceChosen(side == 1); }));
    }
    BlinkingButton::formGroup(m_priceButtons);
}

void Game_HarrierScreen::makeKeyButtons()
{
    for (std::size_t key = 0; key < k_harrierKeys; ++key) {
        const FHandle<BlinkingButton>& button = m_keyButtons[key] =
            m_keyGlowLayer->makeChild<BlinkingButton>(m_keyGlow, m_hoverSound);
        // A key shows its glow only when pointed at; the rack's glow blinks for them all.
        button->setStyle({.hiddenWhileWaiting = true});
        button->image().setCenter(m_keys[key]->getCenter());
        button->setHitRect(m_keys[key]->getRect());
        button->button().setClickListener(then([this, key] { onKeyClicked(key); }));
    }
    const FHandle<BlinkingButton>& rack = m_keyButtons[k_harrierKeys] =
        m_rackGlowLayer->makeChild<BlinkingButton>(m_rackGlow);
    rack->image().setCenter(m_rackSpot->getCenter());
    BlinkingButton::formGroup(m_keyButtons);
}

void Game_HarrierScreen::makeLockGlows()
{
    for (std::size_t lock = 0; lock < k_harrierLocks; ++lock) {
        // The lock's own button sounds the hover that the glow follows.
        const FHandle<BlinkingButton>& glow = m_lockGlows[lock] =
            m_lockGlowLayer->makeChild<BlinkingButton>(m_lockGlow);
        glow->image().setCenter(m_keyholes[lock]->getCenter());
        glow->followHoverOf(*m_lockButtons[lock]);
    }
}

void Game_HarrierScreen::setupPlay()
{
    for (std::size_t item = 0; item < k_harrierItems; ++item) {
        const bool shown = item == 0;
        m_smallProductWidgets[item]->setVisible(shown);
        m_leftDigits[item]->setVisible(shown);
        m_middleDigits[item]->setVisible(shown);
        m_rightDigits[item]->setVisible(shown);
    }
    for (std::size_t lock = 0; lock < k_harrierLocks; ++lock) {
        m_wonPanelHomes[lock] = m_wonPanels[lock]->getPosition();
        m_wonPanels[lock]->setPosition(m_wonPanelHomes[lock] + FPoint{0, m_wonPanels[lock]->getHeight()});
        m_lockButtons[lock]->setEnabled(false);
    }
    setKeysClickable(false);
    m_dragKey->setVisible(false);
    m_dragKey->setRotation(0);
    setView(k_pricesView);
}

void Game_HarrierScreen::startGame()
{
    setAmount(L"{grandPrize}", cashAmount());
    setMood(k_moodIdle);
    sayOpening(m_openingLines.at(cashIndex()), {cashAmount(), k_introTimerMs, m_amountSpot->getCenter()},
               k_HarrierPhaseIntroDone);
}

void Game_HarrierScreen::runPhase(HarrierPhase phase)
{
    switch (phase) {
    case k_HarrierPhaseIntroDone: setMood(k_moodIdle); return say(m_rulesLine, k_HarrierPhaseLetsPlay);
    case k_HarrierPhaseLetsPlay: return say(m_firstProductLines, k_HarrierPhaseShowProduct);

    case k_HarrierPhaseShowProduct: return showSmallProduct();
    case k_HarrierPhaseAskPrice: return setUpPriceButtons(m_round);
    case k_HarrierPhaseRightPrice:
        playWinSound();
        getApplication().crowd().raiseCrowd(k_cheer);
        setMood(k_moodClap);
        revealPrice();
        // Both sides alike: a right answer pays the item's whole dollars.
        paySmallItem(*m_products[m_round]);
        return say(m_rightPriceLines, k_HarrierPhaseViewKeys);
    case k_HarrierPhaseWrongPrice:
        playLoseSound();
        setMood(k_moodLoseSmall);
        revealPrice();
        ++m_round;
        if (m_round < k_harrierItems)
            return say(m_wrongPriceLines, k_HarrierPhaseNextProduct);
        if (!m_takenKeyRoles.empty())
            return say(m_wrongPriceLines, k_HarrierPhaseWait);
        return say(m_noKeyLine, k_HarrierPhaseNoKey);
    case k_HarrierPhaseViewKeys: return moveToView(k_keysView, k_HarrierPhaseKeyPrompt);
    case k_HarrierPhaseKeyPrompt:
        setMood(k_moodThink);
        addKeyHint();
        return say(m_keyPromptLines, k_HarrierPhasePickKey);
    case k_HarrierPhasePickKey: return setKeysClickable(true);
    case k_HarrierPhaseViewPrices: return moveToView(k_pricesView, [this] { afterRound(); });
    case k_HarrierPhaseNextProduct:
        m_smallProductWidgets[m_round - 1]->setVisible(false);
        for (const auto* digits : {&m_leftDigits, &m_middleDigits, &m_rightDigits}) {
            (*digits)[m_round - 1]->setVisible(false);
            (*digits)[m_round]->setVisible(true);
        }
        return say(m_lastProductLines[k_oneMoreLine], k_HarrierPhaseShowProduct);
    case k_HarrierPhaseNoKey:
        setMood(k_moodLoseBig);
        getApplication().crowd().raiseCrowd(k_applause);
        m_resultData.push_back(0);
        return lose(Grade::k_loss);

    case k_HarrierPhaseWait: return wait(k_beforeLocksMs, k_HarrierPhaseToLocks);
    case k_HarrierPhaseToLocks: return goToLocks();
    case k_HarrierPhasePresentPrize: return presentPrize();
    case k_HarrierPhaseShowPrize:
        return presentProduct(m_prizeWidgets[static_cast<std::size_t>(m_lock)], [this] {
            m_lockGlows[static_cast<std::size_t>(m_lock)]->setBlinking(false);
            ++m_lock;
            wait(k_afterPrizeMs, k_HarrierPhasePresentPrize);
        });
    case k_HarrierPhasePresentBigPrize: return presentBigPrize();
    case k_HarrierPhasePrizesShown: return prizesShown();
    case k_HarrierPhaseNextLock: m_lock = m_vault->lock(); return tryLock();
    case k_HarrierPhaseTryLock: return tryLock();
    case k_HarrierPhaseHarrierCheck:
        m_vault->startExtraTry();
        m_lock = m_vault->lock();
        return tryLock();
    case k_HarrierPhaseKeyDone: return keyDone();
    case k_HarrierPhaseDudKey: return dudKey();
    case k_HarrierPhaseOnlyDud:
        // The line and a short wait both step on: the first ends the game, and the later finds nothing left to run.
        queuePhases({k_HarrierPhaseEnd});
        say(m_onlyDudLine);
        return wait(k_beforeEndMs);
    case k_HarrierPhaseEnd: return endPlay();
    }
}

void Game_HarrierScreen::showSmallProduct()
{
    const FHandle<ProductWidget>& widget = m_smallProductWidgets[m_round];
    widget->setVisible(true);
    widget->showProduct();
    presentProduct(widget, k_HarrierPhaseAskPrice);
}

/// The outer third of the strip takes the pointer; once pointed at, the button covers the whole pair and lights it.
void Game_HarrierScreen::setUpPriceButtons(std::size_t item)
{
    m_smallProductWidgets[item]->fadeOutMusicUnlessItHasSound(k_musicFadeMs);
    setMood(k_moodThink);
    const FRect strip = m_priceStrips[item]->getRect();
    const int width = strip.width();
    const int centre = strip.left + width / 2;
    const FRect leftThird{strip.left, strip.top, centre - width / 6, strip.bottom};
    const FRect rightThird{centre + width / 6, strip.top, strip.right, strip.bottom};
    const FRect leftPair{strip.left, strip.top, centre + width / 6, strip.bottom};
    const FRect rightPair{centre - width / 6, strip.top, strip.right, strip.bottom};
    const auto setUp = [this](BlinkingButton& button, const FRect& third, const FRect& pair) {
        button.image().setCenter(third.center());
        button.setHitRect(third);
        button.setHighlightRect(pair);
        FImage companion(m_pairGlow);
        companion.setCenter(pair.center());
        button.setCompanion(companion);
    };
    setUp(*m_priceButtons[0], leftThird, leftPair);
    setUp(*m_priceButtons[1], rightThird, rightPair);

    setAmount(L"{leftPrice}", m_prices[item].pair(false));
    setAmount(L"{rightPrice}", m_prices[item].pair(true));
    setPlayerPlaceholder(*activePlayer());
    askPrice();
}

/// Left of the rack stand the item and the strip with its price, and under them the contestant's name tag: the bubble
/// hangs under the strip, from under the left edge of the first key's place, which keeps it right of the tag, over the
/// tops of the lockers, which wait for the keys.
void Game_HarrierScreen::addKeyHint()
{
    const int underStrip = m_priceStrips[0]->screenRect().bottom + MessagePopup::k_tipInset;
    const FPoint firstKey = m_keys[0]->mapToScreen(m_keyHomes[0].topLeft());
    addHint(m_keyHint, PopupSide::k_leftHanging, MessagePopup::Anchor({firstKey.x, underStrip}));
}

void Game_HarrierScreen::askPrice()
{
    remark(m_priceQuestion);
    clearPopups();
    // One bubble for both pairs: two would not fit side by side under a strip of three digits.
    addHint(m_priceHint, PopupSide::k_rightHanging, *m_priceAnchor);
    for (const FHandle<BlinkingButton>& button : m_priceButtons)
        button->setBlinking(true);
    m_choosingPrice = true;
}

void Game_HarrierScreen::onPriceChosen(bool right)
{
    if (!m_choosingPrice || getApplication().isPaused())
        return;
    m_choosingPrice = false;
    clearPopups();
    for (const FHandle<BlinkingButton>& button : m_priceButtons)
        button->setBlinking(false);
    // The digit left out slides in under the middle one.
    const FHandle<FLabel>& away = right ? m_leftDigits[m_round] : m_rightDigits[m_round];
    const int by = right ? away->getWidth() : -(away->getWidth() * 3 / 4);
    slide(away, away->getPosition() + FPoint{by, 0}, {k_digitSlideMs});
    const bool correct = right == m_prices[m_round].realOnRight;
    wait(k_digitSlideMs, correct ? k_HarrierPhaseRightPrice : k_HarrierPhaseWrongPrice);
}

/// The real price rises over the strip, and goes again two seconds later.
void Game_HarrierScreen::revealPrice()
{
    const std::size_t item = m_round;
    const int rise = m_answerBackings[item]->getHeight() * 3 / 2;
    const HarrierPrice& price = m_prices[item];
    const FHandle<FLabel>& realSide = price.realOnRight ? m_answerRight[item] : m_answerLeft[item];
    for (const FHandle<FWidget>& part :
         std::initializer_list<FHandle<FWidget>>{m_answerBackings[item], realSide, m_answerMiddle[item]})
        slide(part, part->getPosition() - FPoint{0, rise}, {k_answerRiseMs});
    m_revealRound = item;
    playSound(m_flipSound);
    m_revealTimer->after(k_answerShownMs, [this] { onRevealDone(); });
}

void Game_HarrierScreen::onRevealDone()
{
    const std::size_t item = m_revealRound;
    m_answerBackings[item]->setVisible(false);
    m_answerLeft[item]->setVisible(false);
    m_answerMiddle[item]->setVisible(false);
    m_answerRight[item]->setVisible(false);
}

/// A taken key is known by its size, which differs from every key's.
bool Game_HarrierScreen::isKeyTaken(std::size_t key) const
{
    return m_keys[key]->getSize() != m_keyHomes[key].size();
}

void Game_HarrierScreen::setKeysClickable(bool on)
{
    m_keysClickable = on;
    for (std::size_t key = 0; key < k_harrierKeys; ++key)
        if (!isKeyTaken(key))
            m_keyButtons[key]->setBlinking(on);
    m_keyButtons[k_harrierKeys]->setBlinking(on);
}

void Game_HarrierScreen::onKeyClicked(std::size_t key)
{
    if (!m_keysClickable || getApplication().isPaused() || isKeyTaken(key))
        return;
    setMood(k_moodIdle);
    clearPopups();
    playSound(m_keyTaken);
    // The key grows about its own middle as it fades away, and turns up in the contestant's panel.
    m_keyTarget->setCenter(m_keys[key]->getCenter());
    m_keyResize->setTarget(m_keys[key]);
    m_keyResize->animateRect(m_keyTarget->getRect(), {k_keyGrowMs});
    m_keyFade->setTarget(m_keys[key]);
    m_keyFade->fadeTo(0, {k_keyFadeMs});
    takeKey(key);
}

void Game_HarrierScreen::takeKey(std::size_t key)
{
    m_keyPegs[key]->setVisible(false);
    setKeysClickable(false);
    m_takenKeyRoles.push_back(m_keyRoles[key]);
    ++m_round;
    goTo(k_HarrierPhaseViewPrices);
}

void Game_HarrierScreen::onKeyFadeDone()
{
    const FHandle<FImage>& icon = m_keyIcons.at(m_takenKeyRoles.size() - 1);
    m_contestantPanel->addWidget(icon);
    icon->setVisible(true);
    icon->bringToFront();
}

void Game_HarrierScreen::afterRound()
{
    if (m_round >= k_harrierItems)
        return goTo(k_HarrierPhaseWait);
    goTo(k_HarrierPhaseNextProduct);
}

void Game_HarrierScreen::goToLocks()
{
    m_vault.emplace(m_takenKeyRoles);
    m_lock = 0;
    const Step both = afterAll(2, k_HarrierPhasePresentPrize);
    say(m_takenKeyRoles.size() == 2 ? m_toLocksTwoLine : m_toLocksOneLine, both);
    moveToView(k_locksView, both, k_toLocksTiming);
}

void Game_HarrierScreen::presentPrize()
{
    setMood(k_moodClap);
    const auto lock = static_cast<std::size_t>(m_lock);
    m_lockGlows[lock]->holdStill();
    if (m_lock == k_harrierBigLock)
        return goTo(k_HarrierPhasePresentBigPrize);
    m_prizeWidgets[lock]->placeBehind(m_wonWindows.front());
    m_prizeWidgets[lock]->getFrame()->bringToFront();
    say(m_prizeLines[lock], k_HarrierPhaseShowPrize);
}

void Game_HarrierScreen::presentBigPrize()
{
    fade(m_bigPrizeDoor, 0, {k_doorFadeMs});
    m_cashPrize->setVisible(true);
    m_cashAmount->setVisible(true);
    showAmountCounter(cashAmount(), m_cashPrize->mapToScreen(m_cashPrize->getCenter()), k_cashCounterScale);
    getApplication().crowd().raiseCrowd(k_cashCheer);
    say(m_cashLines.at(cashIndex()), [this] { wait(k_afterPrizeMs, k_HarrierPhasePrizesShown); });
}

void Game_HarrierScreen::prizesShown()
{
    setMood(k_moodIdle);
    hideAmountCounter();
    for (const FHandle<BlinkingButton>& glow : m_lockGlows)
        glow->setBlinking(false);
    m_dialogueBox->clear();
    wait(k_afterPrizesMs, k_HarrierPhaseNextLock);
}

/// The key comes to the pointer, and the lock in play blinks until it is clicked.
void Game_HarrierScreen::tryLock()
{
    m_prizeWidgets[0]->fadeOutMusicUnlessItHasSound(k_musicFadeMs);
    setMood(k_moodAnticipation);
    const auto lock = static_cast<std::size_t>(m_lock);
    if (m_vault->isExtraTry())
        remark(m_extraTryLines);
    else
        remark(m_tryLockLines[lock]);
    const std::size_t keysLeft = m_vault->keys().size() - m_vault->keyTry();
    m_contestantPanel->removeWidget(m_keyIcons.at(keysLeft - 1));

    m_dragging = true;
    m_dragKey->setRotation(0);
    m_keyTurnAnim->gotoFrame(0);
    m_dragKey->setPosition(keyPositionFor(m_pointerPos));
    m_dragKey->setVisible(true);
    playSound(m_keyTaken);
    showPrizeInPlay();
    m_dragKey->bringToFront();
    clearPopups();
    addHint(m_lockHint, PopupSide::k_leftRising, *m_lockButtons[lock]);
    m_lockGlows[lock]->setBlinking(true);
    m_lockButtons[lock]->setEnabled(true);
}

/// The prize behind the lock comes forward and plays, or the big prize counts up its sum in the top of its locker.
/// Forward goes no further than the windows of the "won" ribbons, so that the ribbons stay over the prizes.
void Game_HarrierScreen::showPrizeInPlay()
{
    const auto lock = static_cast<std::size_t>(m_lock);
    if (lock < m_prizeWidgets.size()) {
        m_prizeWidgets[lock]->placeBehind(m_wonWindows.front());
        m_prizeWidgets[lock]->playLive();
        hideAmountCounter();
    } else {
        const FRect locker = m_cashPrize->getRect();
        const FPoint top{locker.left + locker.width() / 2, locker.top + locker.height() / 3};
        showAmountCounter(cashAmount(), m_cashPrize->mapToScreen(top), k_tryCounterScale);
    }
}

FPoint Game_HarrierScreen::keyPositionFor(FPoint pointer) const
{
    const FSize size = m_dragKey->getSize();
    return pointer - FPoint{size.width * k_holdPercent / 100, size.height * k_holdPercent / 100};
}

void Game_HarrierScreen::onPointerMove(const FPointerEvent& event)
{
    PricingGameScreen::onPointerMove(event);
    if (event.isPrimary())
        m_pointerPos = event.position;
    if (m_dragging && event.isPrimary())
        m_dragKey->setPosition(keyPositionFor(event.position));
}

/// The key may be dropped on the lock as well as clicked into it.
void Game_HarrierScreen::onPointerUp(const FPointerEvent& event)
{
    PricingGameScreen::onPointerUp(event);
    if (!m_dragging || !event.isPrimary())
        return;
    if (m_lockButtons[static_cast<std::size_t>(m_lock)]->screenRect().contains(event.position))
        tryKeyInLock();
}

void Game_HarrierScreen::onLockClicked(int /*index*/)
{
    // Only the lock in play is enabled.
    tryKeyInLock();
}

void Game_HarrierScreen::tryKeyInLock()
{
    if (!m_dragging || getApplication().isPaused())
        return;
    m_dragging = false;
    m_turning = true;
    const auto lock = static_cast<std::size_t>(m_lock);
    playSound(m_lockClick);
    clearPopups();
    m_lockButtons[lock]->setEnabled(false);
    m_lockGlows[lock]->holdStill();
    m_dragKey->setCenter(m_keyholes[lock]->mapToScreen(m_keyholes[lock]->getCenter()));
    m_keyTurnAnim->play({.ms = k_keyTurnFramesMs});
}

void Game_HarrierScreen::onKeyTurnAnimDone()
{
    if (m_turning)
        m_keyRotate->rotateTo(k_keyTurnDegrees, {k_keyTurnMs});
}

void Game_HarrierScreen::onKeyTurned()
{
    if (!std::exchange(m_turning, false))
        return;
    m_lockGlows[static_cast<std::size_t>(m_lock)]->setBlinking(false);
    const KeyRole key = m_vault->key();
    showKeyVerdict(keyFits(key, m_lock));
    switch (m_vault->turn()) {
    case HarrierVault::Turn::k_allThree: return winAllThree();
    case HarrierVault::Turn::k_extraTryFailed: return say(m_notItLines, k_HarrierPhaseKeyDone);
    case HarrierVault::Turn::k_openedFirstTry:
        winPrizeOf(m_lock);
        return say(m_prizeOpenedLines, k_HarrierPhaseHarrierCheck);
    case HarrierVault::Turn::k_opened: winPrizeOf(m_lock); return say(m_prizeOpenedLines, k_HarrierPhaseKeyDone);
    case HarrierVault::Turn::k_dudDone: return goTo(k_HarrierPhaseDudKey);
    case HarrierVault::Turn::k_notIt: m_vault->nextLock(); return say(m_notItLines, k_HarrierPhaseNextLock);
    }
}

void Game_HarrierScreen::showKeyVerdict(bool fits)
{
    const auto lock = static_cast<std::size_t>(m_lock);
    if (!fits) {
        playLoseSound();
        // The big prize's sum stood over its locker only while the key was on its way.
        hideAmountCounter();
        return setMood(k_moodLoseSmall);
    }
    playWinSound();
    playSound(m_prizeOpened);
    getApplication().crowd().raiseCrowd(m_lock == k_harrierBigLock ? k_cheer : k_smallCheer);
    setMood(m_lock == k_harrierBigLock ? k_moodWinBig : k_moodWinSmall);
    slide(m_wonPanels[lock], m_wonPanelHomes[lock], {k_wonPanelMs});
}

/// The prize is filed at the end; the line names it now.
void Game_HarrierScreen::winPrizeOf(int lock)
{
    const ProductRef& prize = m_prizes[static_cast<std::size_t>(lock)];
    m_prizesWon.push_back(prize);
    m_winnings += static_cast<int>(prize->price);
    setAmount(L"{itemPrice}", static_cast<int>(prize->price));
}

void Game_HarrierScreen::winAllThree()
{
    m_prizesWon = m_prizes;
    m_winnings = 0;
    for (const ProductRef& prize : m_prizes)
        m_winnings += static_cast<int>(prize->price);
    m_resultData = {1};
    setAmount(L"{winnings}", m_winnings);
    playWinTicks(k_harrierTicks);
    setMood(k_moodWinBig);
    for (std::size_t lock = 0; lock < k_harrierLocks; ++lock)
        slide(m_wonPanels[lock], m_wonPanelHomes[lock], {k_wonPanelMs});
    remark(m_harrierLine);
    wait(k_beforeEndMs, k_HarrierPhaseEnd);
}

void Game_HarrierScreen::keyDone()
{
    if (m_vault->isLastKey()) {
        setMood(k_moodWinBig);
        setAmount(L"{winnings}", m_winnings);
        // The result is filed while the host sums up.
        remark(m_finalLine);
        return wait(k_beforeEndMs, k_HarrierPhaseEnd);
    }
    wait(k_betweenKeysMs, [this] {
        m_vault->nextKey();
        goTo(k_HarrierPhaseNextLock);
    });
}

void Game_HarrierScreen::dudKey()
{
    if (m_vault->keys().size() == 1) {
        getApplication().crowd().raiseCrowd(k_applause);
        setMood(k_moodLoseBig);
        return say(m_dudLines, k_HarrierPhaseOnlyDud);
    }
    say(m_dudLines, [this] {
        m_vault->nextKey();
        goTo(k_HarrierPhaseNextLock);
    });
}

void Game_HarrierScreen::endPlay()
{
    if (m_prizesWon.empty()) {
        m_resultData = {0};
        return lose(Grade::k_neutral);
    }
    if (m_resultData.empty())
        m_resultData = {0};
    win(Grade::k_win);
}

void Game_HarrierScreen::stopAnimations()
{
    m_revealTimer->clear();
    m_keyResize->stop();
    m_keyFade->stop();
    for (const FHandle<BlinkingButton>& button : m_priceButtons)
        button->setBlinking(false);
    for (const FHandle<BlinkingButton>& button : m_keyButtons)
        button->setBlinking(false);
    for (const FHandle<BlinkingButton>& glow : m_lockGlows)
        glow->setBlinking(false);
}

void Game_HarrierScreen::resetInputState()
{
    stopAnimations();
    PricingGameScreen::resetInputState();
}
