#pragma once

#include "game/screen/CountUp.h"
#include "game/widgets/Motions.h"
#include "game/widgets/Timeline.h"

class Avatar;
class AvatarSceneWidget;
class Bank080Binding;
class Profile;

/// The curtain call of a season or a single show: the player on a little stage, what they have won, and the question
/// whether to play again. It is presented once:
///
///     panel->setProfile(player);
///     panel->setDoneCallback(makeDelegate(*this, &MyScreen::onSummaryClosed));
///     panel->prepare(EndOfShowPanel::Variant::k_celebration);
///     panel->present();
class EndOfShowPanel final : public FWidgetContainer {
public:
    enum class Variant {
        k_plain,       ///< A few words of comfort.
        k_celebration, ///< Music, and the winnings counted up.
    };
    enum class Choice { k_quit, k_continue };

    /// Takes its parts out of the bank's screen.
    explicit EndOfShowPanel(const Bank080Binding& bank);

    /// Whose figure stands on the stage, and whose winnings are counted.
    void setProfile(FHandle<Profile> player) { m_profile = std::move(player); }
    /// Runs once a button has been chosen.
    void setDoneCallback(FDelegate<Choice> done) { m_onDone = std::move(done); }
    /// Loads the figure of the profile and the pictures of the variant.
    void prepare(Variant variant);
    /// Whether the winnings beat the best season is taken now, so the owner may take the new best at once.
    void present();

private:
    void openStage();
    void onAvatarCue();
    void onAvatarAnimationEnd();
    void playBurst();
    void hideBurst();
    void showWinnings();
    void onCountTick();
    void flipCard();
    void celebrateNewBest();
    void showPlainTexts();
    void showPlainText1();
    void showPlainText2();
    void slideIn(const FHandle<FWidget>& widget, FPoint from, int moveMs, int fadeMs);
    void showButtons();
    void enableButtons();
    void onQuitChosen() { choose(Choice::k_quit); }
    void onContinueChosen() { choose(Choice::k_continue); }
    void choose(Choice choice);
    bool celebrates() const { return m_variant == Variant::k_celebration; }
    const FHandle<FVideoAsset>& animationFrames() const;

    const Bank080Binding& m_bank;
    FHandle<Profile> m_profile;
    FHandle<AvatarSceneWidget> m_avatarScene;
    FHandle<Avatar> m_avatar;
    FHandle<Timeline> m_steps = makeEffect<Timeline>(*this);
    FHandle<Timeline> m_stageSteps = makeEffect<Timeline>(*this);
    Motions m_motions{*this};

    Variant m_variant = Variant::k_plain;
    FDelegate<Choice> m_onDone;
    CountUp m_count;
    int m_countShown = 0;
    bool m_isNewBest = false;
};
