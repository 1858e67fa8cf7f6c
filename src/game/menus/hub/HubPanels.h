#pragma once

#include "framework/ui/Effects.h"

class HubScreenBinding;

enum class HubPanel {
    k_mainMenu,
    k_solo,
    k_playerCount,
    k_options,
    k_gallery,
    k_profiles,
    k_setup,
    k_outfit,
    k_newContestant,
    k_credits,
    k_animation,
    k_about,
};

/// The hub shows one panel at a time: the old one slides out to the right, and then the new one slides in. Meanwhile
/// neither takes a press, and no other can be opened. The sign and the buttons round the edge come and go with them.
class HubPanels {
public:
    /// Each panel rests where its bank put it.
    explicit HubPanels(HubScreenBinding& hub);

    HubPanel current() const { return m_current; }
    bool isBusy() const { return m_transitionBusy; }

    void showAtOnce(HubPanel panel);
    /// False, and nothing done, while a panel moves. `prepare` runs between the two slides.
    bool open(HubPanel panel, FCallback prepare = {});

private:
    /// Something that slides between its place and a parking place out of view.
    struct Slider {
        FHandle<FWidget> widget;
        FPoint home;
        FPoint parked;
        FHandle<FMoveEffect> move;
    };

    /// What stands round a panel.
    enum Surroundings {
        k_menu,    ///< The sign, the quit button, and the two under the contestant.
        k_page,    ///< The cancel button.
        k_nothing, ///< The panel has its own way out.
    };

    struct Panel {
        Slider slider;
        Surroundings surroundings;
        int leaveMs;
    };

    Slider makeSlider(const FHandle<FWidget>& widget, FPointF parkingSizes);
    void add(HubPanel id, const FHandle<FWidget>& widget, Surroundings surroundings, int leaveMs);
    /// Starts the current panel's slide out, after which `next` comes in. False while a panel moves.
    bool leaveCurrentPanel(HubPanel next, FCallback prepare);
    void enter(const FCallback& prepare);
    /// The panel that came in takes presses, and another may be opened.
    void onTransitionDone(FWidget& arrived);
    void showButtons(Surroundings surroundings);

    HubScreenBinding& m_hub;
    std::map<HubPanel, Panel> m_panels;
    std::array<Slider, 2> m_menuDressing;
    HubPanel m_current = HubPanel::k_mainMenu;
    bool m_transitionBusy = false;
};
