#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"
#include "game/model/players/Profile.h"

class Avatar;
class ContestantNamePlate;
class HubScreenBase;

/// The figure on the hub's podium, and its name plate. A new look or attitude is loaded a moment after it is asked
/// for, behind a spinner, so that the click is answered at once; `look` has it from the start. Until it is loaded,
/// the buttons that would leave the look or the step behind are held.
class HubContestant {
public:
    enum class Greeting { k_none, k_applause };

    /// `hasPreviousPlayer` tells whether the set-up's button back to the previous player may be pressed.
    HubContestant(HubScreenBase& hub, FHandle<FButton> cancelButton, std::function<bool()> hasPreviousPlayer);

    const AvatarRecord& look() const { return m_look; }

    /// The current player, at once and with their name tag.
    void showPlayerAvatar();
    /// The current player again, after other looks have been tried; with their name tag, which other looks lack.
    void previewPlayer();
    void previewLook(const AvatarRecord& look, Greeting greeting = Greeting::k_none);
    void previewAttitude(Attitude attitude);
    void wear(ItemCategory category, int item);

    void showProfileOnNamePlate(const Profile& profile);
    void hideNamePlate();

private:
    /// What a new attitude holds differs from what a new look holds.
    enum class Change { k_look, k_attitude };

    void loadSoon(Change change);
    void load();
    void putOnNameTag();
    void holdButtons(bool held);

    HubScreenBase& m_hub;
    FHandle<FButton> m_cancelButton;
    std::function<bool()> m_hasPreviousPlayer;
    Change m_change = Change::k_look;
    FHandle<ContestantNamePlate> m_namePlate;
    FHandle<FRotateEffect> m_spin;
    FHandle<FTimer> m_loadTimer;
    FHandle<Avatar> m_avatar;
    AvatarRecord m_look;
    Greeting m_greeting = Greeting::k_none;
    /// Whether the figure is the player's own, once the look that waits to be loaded is; it then wears their tag.
    bool m_showsPlayer = false;
    bool m_wearsNameTag = false;
    bool m_isLoading = false;
};
