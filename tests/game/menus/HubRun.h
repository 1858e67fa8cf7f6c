#pragma once

#include "game/menus/hub/HubScreen.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

/// The game with its hub on screen, worked as a player would.
class HubRun : public GameRun {
public:
    /// `prepare` sets the model up before the hub is built.
    explicit HubRun(const Options& options = {}, const std::function<void(HubRun&)>& prepare = {})
        : GameRun(options), hub(showHub(prepare))
    {
    }

    /// Clicks, and waits for the panels and the grid to come to rest.
    void use(const FWidget& widget)
    {
        click(widget);
        EXPECT_TRUE(runUntil([this] { return !hub.panels().isBusy(); }));
        advance(700);
    }
    void use(const FHandle<FButton>& button) { use(*button); }

    FButton& cell(std::size_t index) const { return hub.m_grid->shownItems()[index]->button(); }
    std::size_t cellCount() const { return hub.m_grid->shownItems().size(); }
    bool canReach(const FWidget& widget) const { return findPointOn(widget).has_value(); }
    HubPanel panel() const { return hub.panels().current(); }
    Profile& player() const { return *model().humanPlayer(); }

    FHandle<Profile> addProfile(std::wstring_view name, std::size_t preset)
    {
        FHandle<Profile> profile = model().roster().createProfile();
        profile->setName(name);
        profile->look = model().presetLook(preset);
        model().roster().addProfile(profile);
        return profile;
    }

    /// As the game screen files a win.
    void win(ScreenId game, int cash)
    {
        player().addGameResult({.gameType = game, .grade = Grade::k_win, .won = true, .cash = {cash}});
        player().addUnlockedItems(model().findUnlock(game, player().look.sex()));
    }

    HubScreen& hub;

private:
    HubScreen& showHub(const std::function<void(HubRun&)>& prepare)
    {
        if (prepare)
            run([&] { prepare(*this); });
        return dynamic_cast<HubScreen&>(show(k_screenHub));
    }
};

inline std::wstring shownText(const FHandle<FLabel>& label)
{
    return std::wstring(textOf(label->getText()));
}
