#pragma once

#include "bindings/GameScreenBinding.h"
#include "game/model/players/GameResult.h"
#include "game/widgets/AmountCounter.h"
#include "game/widgets/Mood.h"

class AmountCounter;
class BackgroundLights;
class ContestantPanel;
class EndSequence;
class Information;
class PlayerWindow;
class ProductWidget;
class ShowOpening;
class Timeline;

/// The base of every round and pricing game: the contestant, the products, the cues, and all that comes before and
/// after the play itself.
///
/// A screen plays, adds what was won to the three lists, and ends with `win` or `lose`. The rest follows by itself:
///
///     m_prizesWon.push_back(m_prize);
///     win(m_tries == 1 ? Grade::k_win : Grade::k_neutral);
///
/// An override of `onPrime`, `onUpdate`, `resetInputState` or a pointer handler calls the one here first.
class GameScreen : public GameScreenBinding {
public:
    struct Outcome {
        Grade grade = Grade::k_loss;
        bool won = false;
        /// Without one, the active player.
        FHandle<Profile> player;
    };

    void onPrime() override;
    void onUpdate(int elapsedMs) override;
    void onQuit() override;
    void onPointerDown(const FPointerEvent& event) override;
    void resetInputState() override;

    const FHandle<ContestantPanel>& contestantPanel() const { return m_contestantPanel; }
    /// Whom the contestant panel shows, and whose result is filed.
    virtual FHandle<Profile> activePlayer() const;
    const std::optional<GameResult>& result() const { return m_result; }
    /// The game is over and its result is being shown.
    bool isFinished() const { return m_finished; }

    /// Leaves for the show's next screen.
    void nextGamePhase();
    /// A game or a show that has come to its end leaves for the show's next screen. Only the first way out counts.
    virtual void onGameOver() { nextGamePhase(); }
    virtual void onShowOver() { nextGamePhase(); }

protected:
    GameScreen();

    /// Runs at the start of every visit, before the screen is put back as it was before the last one.
    virtual void onPrimeHook() {}
    void onLeaveToHub() override;

    /// These end the game. Only the first call counts.
    void win(Grade grade = Grade::k_neutral) { endGame({grade, true}); }
    void lose(Grade grade = Grade::k_loss) { endGame({grade, false}); }
    void endGame(const Outcome& outcome);
    /// The same in two steps, for a screen that has more to show once the outcome is known. The result takes the
    /// three lists and the play time as they are now.
    void setResult(const Outcome& outcome);
    void queueFinishGame();
    /// Shown and filed after the first.
    void queueSecondResult(GameResult result) { m_secondResult = std::move(result); }
    /// The time spent on this screen, pauses left out.
    std::int64_t elapsedMs() const { return m_elapsedMs; }

    /// Of the contestant in the panel. For more, ask `m_contestantPanel` for its contestant.
    void setMood(Mood mood);

    void playSound(const FHandle<FSample>& sound) override;
    void playMusic(const FHandle<FSample>& tune);
    void playWinSound() { playSound(m_successSound); }
    void playLoseSound() { playSound(m_loseSound); }
    /// The lose sound three times, a second apart.
    void playLoseChimes();
    /// One of the audience's two kind applauses, after a miss or a loss.
    void playApplause();

    /// A covered product widget, in `m_products` but not yet on the screen.
    FHandle<ProductWidget> makeProductWidget(ProductRef product = {}, FHandle<FPixmap> cover = {});
    /// Plays a product's video or sound and has it described; `onProductShown` follows.
    void showProduct(const FHandle<ProductWidget>& product);
    virtual void onProductShown() {}

    /// Pops an amount up digit by digit, in place of the last one, in the show's gilded figures.
    void showAmountCounter(int amount, FPoint centre, float scale = 1, FCallback done = {});
    /// The same in other figures.
    void showAmountCounterWithImages(int amount, FPoint centre, const AmountCounter::Look& look, float scale = 1,
                                     FCallback done = {});
    void hideAmountCounter();

    /// Runs once, when the opening that `stepOpening` starts has ended.
    void setOpeningDoneHandler(FCallback done);
    /// Plays the opening, if this screen starts a show; the done handler follows in any case.
    void stepOpening();
    /// These stay clear until the opening ends, and fade in then.
    void setOpeningRevealWidgets(std::vector<FWatched<FWidget>> widgets);

    /// The wheel's result is about to be shown in the contestant panel.
    virtual void onWheelResult() {}

    std::vector<int> m_cashWon;
    ProductList m_prizesWon;
    /// Other figures for the statistics; not money.
    std::vector<int> m_resultData;
    /// The product widgets on the screen: their media stop with it, and their advertisements can be opened.
    std::vector<FHandle<ProductWidget>> m_products;

    FHandle<ContestantPanel> m_contestantPanel;
    FHandle<Information> m_information;
    /// Dark until a screen with an arcade calls its `initializeBackground`.
    FHandle<BackgroundLights> m_backgroundLights;
    /// The shade that clears as the screen comes up, and darkens it behind the result.
    FHandle<PlayerWindow> m_playerWindow;
    FHandle<AmountCounter> m_amountCounter;

private:
    friend class EndSequence;
    friend class GamePlayer;

    /// Once the shade has cleared as the screen came up.
    void hidePlayerWindow();
    void serveUpdateRequest();
    void showProductHelp(ProductWidget& product);
    void skipAhead(FPoint position);

    FHandle<ShowOpening> m_opening;
    FHandle<EndSequence> m_endSequence;
    std::optional<GameResult> m_result;
    std::optional<GameResult> m_secondResult;
    bool m_finished = false;
    bool m_leaving = false;
    std::int64_t m_elapsedMs = 0;

    FHandle<MessagePopup> m_productHelpPopup;
    FHandle<Timeline> m_productSteps;
    FHandle<Timeline> m_chimes;
};
