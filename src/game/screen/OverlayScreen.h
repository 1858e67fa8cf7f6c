#pragma once

#include "bindings/OverlayScreenBinding.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/screen/DialogueBox.h"
#include "game/widgets/MessagePopup.h"
#include "game/widgets/VolumeSlider.h"

class Profile;

/// The base of every screen that is played on. It has what can appear over any game: the host's dialogue box, the
/// instruction popups, the pause menu with its options, help and questions, and the panel of an advertisement.
class OverlayScreen : public OverlayScreenBinding {
public:
    enum class Question {
        k_deleteContestant = 1,
        k_quit,
        k_leaveToHub,
    };

    /// A product whose advertisement has been clicked.
    struct Ad {
        int productId = 0;
        std::wstring address;
        /// Runs when the panel closes, whatever the choice.
        FCallback onClosed;
    };

    OverlayScreen();

    /// Hides the dialogue box: a screen that wants it calls `resetPlacement` afterwards.
    void onPrime() override;
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;

    const FHandle<DialogueBox>& dialogueBox() const { return m_dialogueBox; }

    /// Open and close the pause menu, which counts one pause.
    void pauseGame();
    void resumeGame();

    /// Adds a bubble to those that the dialogue box's "?" button shows, and shows that button.
    void addPopup(FHandle<MessagePopup> popup);
    FHandle<MessagePopup> addPopup(const FText& text, PopupSide side, const MessagePopup::Anchor& anchor);
    /// Drops them all, and hides the button.
    void clearPopups();
    const std::vector<FHandle<MessagePopup>>& popups() const { return m_popups; }
    /// One a second.
    void replayPopups();
    void hidePopups();

    /// `onYes` is for the question that is not the pause menu's.
    void showConfirmDialog(Question question, FCallback onYes = {});
    /// Counts one pause while it is open.
    void openHelpPanel();
    /// Counts no pause, but requests a screen update as it closes.
    void showAdPanel(Ad ad);

    /// The lines to come that say "{player}" call the contestant by name, as the host says it.
    void setPlayerPlaceholder(const Profile& profile) const;

protected:
    /// For a screen that shows the options by itself: `m_optionsLayer` holds `m_optionsDim` and `m_optionsPanel`, and
    /// the panel holds all the rest, with `m_optionsExtraButton` hidden. Such a screen overrides `onOptionsDone`.
    /// This hides the layer and brings the switch in line with the settings.
    void resetOptionsPanel();
    /// Puts each knob where its volume stands in the settings.
    void updateVolumeSliders();
    /// The hand, for every button in there.
    static void giveButtonsCursor(const FWidgetContainer& container);
    /// The player leaves the screen for the hub: the last chance to settle what it has under way before it is saved.
    virtual void onLeaveToHub() {}

    void onPauseClicked(FButton&) override { pauseGame(); }
    void onReplayPopupsClicked(FButton&) override;
    void onResumeClicked(FButton&) override { resumeGame(); }
    void onOptionsClicked(FButton&) override;
    void onHelpClicked(FButton&) override { openHelpPanel(); }
    void onMainMenuClicked(FButton&) override { showConfirmDialog(Question::k_leaveToHub); }
    void onQuitClicked(FButton&) override { showConfirmDialog(Question::k_quit); }
    void onConfirmYes(FButton&) override;
    void onConfirmNo(FButton&) override;
    void onToggleFullScreen(FButton&) override;
    void onOptionsDone(FButton&) override;
    void onHelpClosed(FButton&) override;
    void onPreviousPage(FButton&) override { showHelpPage(m_helpPage - 1); }
    void onNextPage(FButton&) override { showHelpPage(m_helpPage + 1); }
    void onAdBannerClicked(FButton&) override;
    void onAdLaterClicked(FButton&) override;
    void onAdCloseClicked(FButton&) override { closeAdPanel(); }

    FHandle<DialogueBox> m_dialogueBox;

private:
    friend class OverlayPlayer;

    enum Volume { k_music, k_effects, k_voice };

    /// The buttons go so far to the left of their home, the frame so far to the right.
    /// Out of sight, and closed.
    void resetPauseMenu();
    void slideMenuIn();
    void slideMenu(int distance, int dimAlpha, FCallback then);
    void enableMenu(bool enabled);
    void endReplay();
    void closeAdPanel();

    void buildVolumeSliders();
    void startDragging(Volume volume);
    void dragTo(FPoint position);
    void showFullScreenSetting();
    void showHelpPage(int page);

    std::vector<FHandle<MessagePopup>> m_popups;
    bool m_replayHoldsPause = false;
    FHandle<FTimer> m_primeTimer = makeEffect<FTimer>();

    /// The menu moves while the game is paused.
    FHandle<FMoveEffect> m_buttonsMove = makeUnpausableEffect<FMoveEffect>(m_pauseMenuButtons);
    FHandle<FMoveEffect> m_frameMove = makeUnpausableEffect<FMoveEffect>(m_pauseMenuFrame);
    FHandle<FFadeEffect> m_dimFade = makeUnpausableEffect<FFadeEffect>(m_pauseMenuDim);
    FPoint m_menuHome = m_pauseMenuFrame->getPosition();
    bool m_menuHoldsPause = false;
    CursorType m_gameCursor = CursorType::k_pointer;

    Question m_confirmQuestion = Question::k_quit;
    FCallback m_confirmAction;
    Ad m_currentAd;

    std::vector<VolumeSlider> m_sliders;
    std::optional<Volume> m_draggedVolume;
    int m_helpPage = 0;
};
