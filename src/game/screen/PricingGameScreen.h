#pragma once

#include "bindings/PricingGameScreenBinding.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/screen/ProductWidget.h"

#include <deque>
#include <span>
#include <string_view>

/// The frame of the pricing games, with the words that their scripts are written in. docs/adding-a-game.md is the
/// guide.
///
/// A game takes its products and lays out its set in its constructor. When the shade has lifted, `startGame` runs, and
/// from there each step names the one that follows it, until the game waits for the player or ends:
///
///     case k_rules: return say(m_rulesLine, k_choice);
///     case k_reveal: return slide(m_shutter, m_shutterOpen->getPosition(), {500}, k_end);
///     case k_end: return m_won ? winPrize() : lose();
///
/// All steps run on the application thread, stand still during a pause, and die with the screen.
class PricingGameScreen : public PricingGameScreenBinding {
public:
    void onPrime() override;
    /// The screen is being left: the phases, the wait, the camera and every slide and fade stop where they are. A
    /// game's own effects are its override's to stop, before it calls this one.
    void resetInputState() override;
    /// All that went straight to the contestant, for whoever checks the sums.
    int paidAtOnce() const { return m_paidAtOnce; }

protected:
    friend class ProductBrowser;

    /// What follows something: a phase of the game, a member function, a closure, or `nothing`.
    /// `{}`, or leaving it out where that is allowed, means the next phase in the queue.
    class Step {
    public:
        Step() : m_run([](PricingGameScreen& game) { game.nextPhase(); }) {}
        template <class Phase>
        requires std::is_enum_v<Phase> Step(Phase phase)
            : m_run([phase](PricingGameScreen& game) { game.runPhaseNumber(static_cast<int>(phase)); })
        {
        }
        template <class Game>
        Step(void (Game::*method)())
            : m_run([method](PricingGameScreen& game) { (static_cast<Game&>(game).*method)(); })
        {
        }
        template <std::invocable Call>
        Step(Call call) : m_run([call = std::move(call)](PricingGameScreen&) { call(); })
        {
        }

        void operator()(PricingGameScreen& game) const { m_run(game); }

    private:
        std::function<void(PricingGameScreen&)> m_run;
    };
    static void nothing() {}

    /// A line, a set of lines of which one is picked, or a text without a voice.
    struct Speech {
        Speech(const SpokenLine& line) : lines{line} {}
        Speech(const FText& text) : lines{{text, nullptr}} {}
        template <std::ranges::range Lines>
        Speech(const Lines& choices) : lines(std::begin(choices), std::end(choices))
        {
        }

        std::vector<SpokenLine> lines;
    };

    static constexpr FTiming k_viewTiming{1000, EasingCurve::k_easeOut};
    /// The coral in which a price that the contestant missed is shown, on the cream of a card or a square.
    static constexpr FColor k_missedPriceColor = FColor::rgba(195, 50, 46);

    PricingGameScreen();

    virtual void startGame() {}

    // Steps

    /// For a run of phases that is known beforehand. Each `{}` step, and each `nextPhase`, takes one.
    void queuePhases(std::initializer_list<Step> phases) { m_phases.insert(m_phases.end(), phases); }
    void clearPhases() { m_phases.clear(); }
    /// Runs the first phase of the queue; with the queue empty, it only writes `m_emptyQueueNote` to the game's log.
    void nextPhase();
    void goTo(const Step& step) { step(*this); }
    /// The step as the listener of an effect, a button or anything else.
    FCallback then(Step step = {});
    /// A step that is handed to several things, and goes on when it has been reached that many times.
    Step afterAll(int count, Step next);
    /// There is one wait at a time: another, or `cancelWait`, drops it.
    void wait(int ms, Step next = {});
    void cancelWait();
    bool isWaiting() const;

    // The host. A line that is replaced by another never reaches its step.

    void say(const Speech& speech, Step next = {}, const LineOptions& options = {});
    /// A line that nothing waits for. It stays up until the next. It is typed at the usual pace, or in `typingMs`.
    void remark(const Speech& speech, int typingMs = 0) { speak(speech, {.wait = false, .durationMs = typingMs}); }
    /// What a game can win at most, popped up while a long opening is still being said.
    struct TopAmount {
        int amount = 0;
        int afterMs = 0;
        FPoint centre;
    };
    /// The opening line. When it still runs `afterMs` into it, the contestant claps, the crowd cheers and the top
    /// amount pops up; the amount goes when the line ends, before the step.
    void sayOpening(const Speech& speech, const TopAmount& top, Step next = {});
    /// Those cues at once, for a game whose opening is timed by more than its line; the amount stays until
    /// `hideAmountCounter`.
    void showTopAmount(const TopAmount& top);
    /// A voice alone, while the box keeps its text.
    void sayUnwritten(const FHandle<FSample>& voice, Step next = {});
    /// Values for the placeholders of the lines: "$1,250" and "$3.49".
    static void setAmount(std::wstring placeholder, int dollars);
    static void setCents(std::wstring placeholder, int cents);
    /// A count, as of chips or tries: "3".
    static void setCount(std::wstring placeholder, int count);
    static std::wstring formatCents(int cents) { return formatPrice(static_cast<float>(cents) / 100); }
    /// A price on a label, where no line around it says dollars: "$3.49" or "3,49$".
    static std::wstring formatShownCents(int cents);
    /// A bubble for the "?" button, by a widget or by a point of the screen. `clearPopups` drops them all.
    void addHint(const FText& text, PopupSide side, const MessagePopup::Anchor& anchor);
    /// Bubbles for two controls that stand one over the other, closer than two bubbles are tall, both on the same side:
    /// the upper one rises from the upper control's top, the lower one hangs from the lower control's bottom.
    void addStackedHints(const FText& upperText, const FWidget& upper, const FText& lowerText, const FWidget& lower,
                         bool toTheLeft);

    // The set. A new slide or fade of a widget takes the place of its last, whose step is dropped.

    void moveToView(int view, Step next = nothing, const FTiming& timing = k_viewTiming);
    /// The camera stops where it stands, and the step of its move is dropped.
    void holdView();
    void slide(const FHandle<FWidget>& widget, FPoint to, const FTiming& timing, Step next = nothing);
    void fade(const FHandle<FWidget>& widget, int alpha, const FTiming& timing, Step next = nothing);
    /// Lights the arcade of the kit's `gameStage`.
    void lightArcade(const FHandle<FWidgetContainer>& rig);

    // Products

    /// See `ProductDatabase::fetchProducts`.
    static ProductList fetchProducts(ProductScript script, ScriptLine line, const std::vector<ProductQuery>& fallback,
                                     const ProductRule& fits = {});
    /// The first product of the script's line of prizes becomes `m_prizeProduct`.
    void fetchPrize(ProductScript script, const ProductQuery& fallback);
    /// The same, or else one of these sums in cash, drawn at random.
    void fetchPrize(ProductScript script, std::span<const int> cashPrizes);
    /// A covered product in the place of a mark, and at its depth among its siblings.
    FHandle<ProductWidget> placeProduct(ProductRef product, FWidget& mark, FHandle<FPixmap> cover = {});
    /// `showProduct`, and then the step.
    void presentProduct(const FHandle<ProductWidget>& product, Step next = {});
    void onProductShown() override;

    // The contestant and the outcome

    void setMoodFor(Mood mood, int ms, Mood next = k_moodIdle);
    /// A small item's whole dollars go straight to the contestant. All else is paid through the result.
    void paySmallItem(const Product& item);
    void payAtOnce(int dollars);
    /// The ticks of a win, by default; games that tick more or less say how many, and 0 for none.
    static constexpr int k_usualWinTicks = 5;
    /// The cues of the moment at which a game is won or lost: sounds, crowd and mood.
    void celebrate(int ticks = k_usualWinTicks);
    /// Lost, with the lose sound and the audience's applause; a miss that does not end the game takes a smaller
    /// mood.
    void commiserate(Mood mood = k_moodLoseBig);
    /// The sound of `celebrate` alone.
    void playWinTicks(int ticks = k_usualWinTicks);
    /// `win`, with `m_prizeProduct` among the prizes.
    void winPrize(Grade grade = Grade::k_neutral);
    /// The same, filed with the verdict, for a screen that ends the game later with `queueFinishGame`.
    void filePrizeWon(Grade grade = Grade::k_neutral);

    /// What comes between the lifting of the shade and `beginPlay`.
    virtual void runIntro() { beginPlay(); }
    void beginPlay();

    ProductRef m_prizeProduct;
    /// What the log says of a step that finds the queue empty, for a game that words it otherwise.
    std::string_view m_emptyQueueNote = "Empty phase vector error!";

private:
    virtual void runPhaseNumber(int /*phase*/) {}
    void speak(const Speech& speech, const LineOptions& options);
    template <class Effect>
    Effect& effectOn(std::map<const FWidget*, FHandle<Effect>>& effects, const FHandle<FWidget>& widget, Step next);

    std::deque<Step> m_phases;
    FHandle<Timeline> m_wait;
    FHandle<Timeline> m_openingTimer;
    FHandle<FViewEffect> m_viewEffect = makeEffect<FViewEffect>(this);
    std::map<const FWidget*, FHandle<FMoveEffect>> m_slides;
    std::map<const FWidget*, FHandle<FFadeEffect>> m_fades;
    Step m_afterProduct;
    int m_paidAtOnce = 0;
};

/// Stands between a game and its binding, and hands the game its phases as values of its own enum.
template <class Binding, class Phase>
class PhasedGame : public Binding {
protected:
    virtual void runPhase(Phase phase) = 0;

private:
    void runPhaseNumber(int phase) final { runPhase(static_cast<Phase>(phase)); }
};
