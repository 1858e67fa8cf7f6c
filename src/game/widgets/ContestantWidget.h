#pragma once

#include "framework/ui/widgets/FWidgetContainer.h"
#include "game/widgets/Mood.h"

#include <optional>

class Avatar;
class Bank076Binding;
class ContestantNamePlate;
class FTimer;
class Profile;
class SceneWidget;

/// One contestant on a screen: a figure that acts out moods, and a name plate.
class ContestantWidget final : public FWidgetContainer {
public:
    enum Place {
        k_ownView, ///< The figure stands over its plate, in a 3D view of its own.
        k_onStage, ///< It is put on a round's stage. The widget covers the screen, and its plate starts hidden.
    };
    enum AmountKind { k_seasonWinnings, k_bestSeason, k_lifetimeWinnings };
    enum CrowdFollows : bool { k_crowdStays, k_crowdFollows };

    /// Copies its looks from the screen, which any `OverlayScreen` will do for. The profile may be empty.
    ContestantWidget(const Bank076Binding& screen, FHandle<Profile> profile, Place place = k_ownView);

    const FHandle<Profile>& getProfile() const { return m_profile; }
    /// Fills in the plate. In its own view another profile gets a new figure.
    void setProfile(FHandle<Profile> profile);
    void setAmountKind(AmountKind kind) { m_amountKind = kind; }
    /// Shows what has changed in the profile since the last call: name, amount, highlight and look.
    void refreshFromProfile();

    Mood mood() const { return m_mood; }
    /// The crowd lags behind: it takes the level of the mood that is left. In its own view, a figure goes back to idle
    /// after a mood that is acted once.
    void setMood(Mood mood);
    void setMood(Mood mood, int timeMs, Mood nextMood, CrowdFollows crowd = k_crowdFollows);
    static void setCrowdLevelForMood(Mood mood);

    /// Puts the figure into a slot of a stage, where it stands idle. Once the stage is also the widget's view, a new
    /// look or profile puts a new figure in that slot, standing where the old one stood.
    void createAvatar(SceneWidget& stage, std::size_t slot);
    /// The same, but it stays in its menu loop until the mood changes.
    void createStageAvatar(SceneWidget& stage, std::size_t slot);
    /// Empty when there is no figure.
    FHandle<Avatar> avatar() const { return m_avatar.lock(); }

    /// The widget's own view, or the stage that its owner has handed it; empty on a stage until then.
    FHandle<SceneWidget> getSceneWidget() const { return m_view.lock(); }
    /// For the owner of a stage that the figure stands on, or will. A view of the widget's own goes, with its figure.
    void setSceneWidget(const FHandle<SceneWidget>& view);
    /// Gives the widget's own view another rectangle, in the widget's coordinates. A stage is left where it is.
    void placeView(const FRect& area);
    /// Lets go of the figure, and of the view: its own view goes, a stage and the figure on it stay.
    void releaseView();

    ContestantNamePlate& namePlate() const { return *m_namePlate; }
    FPoint namePlateHome() const { return m_namePlateHome; }
    /// Pops the plate up over one of the four seats of the bench, or takes it back.
    void popNameTag(std::size_t seat, bool show);

private:
    struct NameTagPlaces {
        FPoint hidden;
        FPoint shown;
    };

    /// Whether the view is the widget's own, and not a stage's.
    bool ownsView() const;
    void rebuildAvatar();
    /// A new figure in the widget's own view, idle and seen from above, or none and the view hidden without a profile.
    void buildAvatar(SceneWidget& view);
    void rebuildOnStage(SceneWidget& stage);
    /// A mood that is acted once is over: back to idle.
    void onMoodAnimationEnd();
    void act(Mood mood);
    int amountOfProfile() const;

    FHandle<Profile> m_profile;
    /// Held by the widget tree: its own view is its child, and a stage may hold the widget.
    FWeakHandle<SceneWidget> m_view;
    FWeakHandle<Avatar> m_avatar;
    FHandle<ContestantNamePlate> m_namePlate;
    FHandle<FTimer> m_moodTimer;
    FPoint m_namePlateHome;
    std::vector<NameTagPlaces> m_nameTagPlaces;

    Mood m_mood = k_moodIdle;
    AmountKind m_amountKind = k_seasonWinnings;
    int m_builtLookRevision = 0;
    std::wstring m_shownName;
    int m_shownAmount = 0;
};
