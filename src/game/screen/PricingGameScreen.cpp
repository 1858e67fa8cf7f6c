#include "game/screen/PricingGameScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/players/Profile.h"
#include "game/widgets/BackgroundLights.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/PlayerWindow.h"
#include "game/widgets/Timeline.h"

namespace {

constexpr int k_winTickGapMs = 200;

constexpr Crowd::Raise k_welcome{.durationMs = 4000, .level = 52};
constexpr Crowd::Raise k_topAmountCheer{.durationMs = 4000, .level = 48};

} // namespace

PricingGameScreen::PricingGameScreen()
    : m_wait(makeEffect<Timeline>(*this)), m_openingTimer(makeEffect<Timeline>(*this))
{
}

void PricingGameScreen::onPrime()
{
    GameScreen::onPrime();
    giveButtonsCursor(*this);
    m_dialogueBox->setPlacement(DialogueBox::k_docked);
    m_dialogueBox->setDoneHandler({});
    m_dialogueBox->clear();
    getApplication().crowd().raiseCrowd(k_welcome);
    m_playerWindow->setMode(PlayerWindow::Mode::k_clear);
    m_playerWindow->setFadeCallback(queued([this] {
        m_playerWindow->setMode(PlayerWindow::Mode::k_none);
        runIntro();
    }));
    m_playerWindow->start();
}

void PricingGameScreen::beginPlay()
{
    getApplication().saveParams();
    startGame();
}

void PricingGameScreen::nextPhase()
{
    if (m_phases.empty())
        return gameLog.writeLine(m_emptyQueueNote);
    const Step phase = std::move(m_phases.front());
    m_phases.pop_front();
    goTo(phase);
}

FCallback PricingGameScreen::then(Step step)
{
    return queued([this, step = std::move(step)] { goTo(step); });
}

PricingGameScreen::Step PricingGameScreen::afterAll(int count, Step next)
{
    return [this, next = std::move(next), left = makeHandle<int>(count)] {
        if (--*left == 0)
            goTo(next);
    };
}

void PricingGameScreen::wait(int ms, Step next)
{
    m_wait->after(ms, [this, next = std::move(next)] { goTo(next); });
}

void PricingGameScreen::resetInputState()
{
    clearPhases();
    cancelWait();
    m_openingTimer->clear();
    holdView();
    const auto stopEach = [](const auto& effects) {
        for (const auto& [widget, effect] : effects) {
            effect->clearCompletionListeners();
            effect->stop();
        }
    };
    stopEach(m_slides);
    stopEach(m_fades);
    GameScreen::resetInputState();
}

void PricingGameScreen::cancelWait()
{
    m_wait->clear();
}

bool PricingGameScreen::isWaiting() const
{
    return m_wait->isWaiting();
}

void PricingGameScreen::say(const Speech& speech, Step next, const LineOptions& options)
{
    m_dialogueBox->setDoneHandler(makeCallbackDelegate(*this, [this, next = std::move(next)] {
        // The box keeps its handler, and a line said past the frame must not run this step again.
        m_dialogueBox->setDoneHandler(makeDelegate(*this, &PricingGameScreen::nextPhase));
        goTo(next);
    }));
    speak(speech, options);
}

void PricingGameScreen::sayOpening(const Speech& speech, const TopAmount& top, Step next)
{
    say(speech, [this, next = std::move(next)] {
        m_openingTimer->clear();
        hideAmountCounter();
        goTo(next);
    });
    m_openingTimer->after(top.afterMs, [this, top] { showTopAmount(top); });
}

void PricingGameScreen::showTopAmount(const TopAmount& top)
{
    setMood(k_moodClap);
    getApplication().crowd().raiseCrowd(k_topAmountCheer);
    showAmountCounter(top.amount, top.centre);
}

void PricingGameScreen::sayUnwritten(const FHandle<FSample>& voice, Step next)
{
    GameSound& sound = getApplication().sound();
    sound.setSpeechEndHandler(then(std::move(next)));
    sound.playSpeech(voice, {.armed = true});
}

void PricingGameScreen::speak(const Speech& speech, const LineOptions& options)
{
    if (speech.lines.size() > 1)
        m_dialogueBox->sayRandomLine(speech.lines, options);
    else if (const SpokenLine& line = speech.lines.at(0); line.voice)
        m_dialogueBox->sayLine(line, options);
    else
        m_dialogueBox->showText(line.text, options);
}

void PricingGameScreen::setAmount(std::wstring placeholder, int dollars)
{
    getApplication().setPlaceholder(std::move(placeholder), formatAmount(dollars));
}

void PricingGameScreen::setCents(std::wstring placeholder, int cents)
{
    getApplication().setPlaceholder(std::move(placeholder), formatCents(cents));
}

void PricingGameScreen::setCount(std::wstring placeholder, int count)
{
    getApplication().setPlaceholder(std::move(placeholder), std::to_wstring(count));
}

std::wstring PricingGameScreen::formatShownCents(int cents)
{
    const bool french = getApplication().numberFormat() == Language::k_french;
    return formatCents(cents) + (french ? L"$" : L"");
}

void PricingGameScreen::addHint(const FText& text, PopupSide side, const MessagePopup::Anchor& anchor)
{
    OverlayScreen::addPopup(text, side, anchor);
}

void PricingGameScreen::addStackedHints(const FText& upperText, const FWidget& upper, const FText& lowerText,
                                        const FWidget& lower, bool toTheLeft)
{
    const auto edge = [toTheLeft](const FWidget& widget) { return toTheLeft ? widget.getLeft() : widget.getRight(); };
    addHint(upperText, toTheLeft ? PopupSide::k_leftRising : PopupSide::k_rightRising,
            MessagePopup::Anchor(upper.mapToScreen({edge(upper), upper.getTop()})));
    addHint(lowerText, toTheLeft ? PopupSide::k_leftHanging : PopupSide::k_rightHanging,
            MessagePopup::Anchor(lower.mapToScreen({edge(lower), lower.getBottom()})));
}

void PricingGameScreen::moveToView(int view, Step next, const FTiming& timing)
{
    m_viewEffect->setCompletionListener(then(std::move(next)));
    m_viewEffect->moveToView(view, timing);
}

void PricingGameScreen::holdView()
{
    m_viewEffect->clearCompletionListeners();
    m_viewEffect->stop();
}

template <class Effect>
Effect& PricingGameScreen::effectOn(std::map<const FWidget*, FHandle<Effect>>& effects, const FHandle<FWidget>& widget,
                                    Step next)
{
    FHandle<Effect>& effect = effects[widget.get()]; // NOLINT(bugprone-pointer-arithmetic-on-polymorphic-object)
    if (!effect)
        effect = makeEffect<Effect>();
    effect->setTarget(widget);
    effect->setCompletionListener(then(std::move(next)));
    return *effect;
}

void PricingGameScreen::slide(const FHandle<FWidget>& widget, FPoint to, const FTiming& timing, Step next)
{
    effectOn(m_slides, widget, std::move(next)).moveTo(to, timing);
}

void PricingGameScreen::fade(const FHandle<FWidget>& widget, int alpha, const FTiming& timing, Step next)
{
    effectOn(m_fades, widget, std::move(next)).fadeTo(alpha, timing);
}

void PricingGameScreen::lightArcade(const FHandle<FWidgetContainer>& rig)
{
    m_backgroundLights->initializeBackground(rig);
}

ProductList PricingGameScreen::fetchProducts(ProductScript script, ScriptLine line,
                                             const std::vector<ProductQuery>& fallback, const ProductRule& fits)
{
    return getApplication().model().products().fetchProducts(script, line, fallback, fits);
}

void PricingGameScreen::fetchPrize(ProductScript script, const ProductQuery& fallback)
{
    m_prizeProduct = fetchProducts(script, k_linePrizes, {fallback}).front();
}

void PricingGameScreen::fetchPrize(ProductScript script, std::span<const int> cashPrizes)
{
    const ProductList prizes = getApplication().model().products().productScript(script, k_linePrizes);
    if (!prizes.empty() && fitsScriptRule(script, k_linePrizes, prizes).value_or(true)) {
        m_prizeProduct = prizes.front();
        return;
    }
    const int cash = cashPrizes[service<FRandom>().index(cashPrizes.size())];
    m_prizeProduct = makeHandle<Product>(cash, getApplication().numberFormat());
}

FHandle<ProductWidget> PricingGameScreen::placeProduct(ProductRef product, FWidget& mark, FHandle<FPixmap> cover)
{
    const auto widget = makeProductWidget(std::move(product), std::move(cover));
    mark.getParent()->addChild(widget);
    widget->setRect(mark.getRect());
    widget->placeBehind(&mark);
    return widget;
}

void PricingGameScreen::presentProduct(const FHandle<ProductWidget>& product, Step next)
{
    m_afterProduct = std::move(next);
    showProduct(product);
}

void PricingGameScreen::onProductShown()
{
    goTo(std::exchange(m_afterProduct, {}));
}

void PricingGameScreen::setMoodFor(Mood mood, int ms, Mood next)
{
    m_contestantPanel->contestant().setMood(mood, ms, next);
}

void PricingGameScreen::paySmallItem(const Product& item)
{
    payAtOnce(static_cast<int>(item.price));
}

void PricingGameScreen::payAtOnce(int dollars)
{
    activePlayer()->addWinnings(dollars);
    m_paidAtOnce += dollars;
    m_contestantPanel->contestant().refreshFromProfile();
}

void PricingGameScreen::playWinTicks(int ticks)
{
    getApplication().sound().playRepeatedEffect(ticks, k_winTickGapMs);
}

void PricingGameScreen::celebrate(int ticks)
{
    playWinTicks(ticks);
    getApplication().crowd().settleCrowd();
    setMood(k_moodWinBig);
}

void PricingGameScreen::commiserate(Mood mood)
{
    playLoseSound();
    playApplause();
    setMood(mood);
}

void PricingGameScreen::winPrize(Grade grade)
{
    if (result())
        return;
    filePrizeWon(grade);
    queueFinishGame();
}

void PricingGameScreen::filePrizeWon(Grade grade)
{
    if (result())
        return;
    m_prizesWon.push_back(m_prizeProduct);
    setResult({grade, true});
}
