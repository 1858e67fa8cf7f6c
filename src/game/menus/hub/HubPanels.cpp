#include "game/menus/hub/HubPanels.h"

#include "bindings/HubScreenBinding.h"
#include "game/app/VLVOOnlineUserInterface.h"

namespace {

constexpr int k_slideMs = 400;
constexpr int k_editorLeaveMs = 800;
/// In the widget's own widths and heights.
constexpr FPointF k_parkRight{1.5f, 0};
constexpr FPointF k_parkAbove{0, -1.5f};

} // namespace

HubPanels::HubPanels(HubScreenBinding& hub)
    : m_hub(hub), m_menuDressing{makeSlider(hub.m_exitButton, k_parkRight), makeSlider(hub.m_sign, k_parkAbove)}
{
    // The options stand where the other boards do, clear of the contestant.
    hub.m_optionsPanel->setCenter(hub.m_aboutPanel->getCenter());

    using enum HubPanel;
    add(k_mainMenu, hub.m_mainMenuPanel, k_menu, k_slideMs);
    add(k_solo, hub.m_soloPanel, k_menu, k_slideMs);
    add(k_playerCount, hub.m_playerCountPanel, k_menu, k_slideMs);
    add(k_options, hub.m_optionsPanel, k_nothing, k_slideMs);
    add(k_gallery, hub.m_galleryPanel, k_page, k_slideMs);
    add(k_credits, hub.m_creditsPanel, k_nothing, k_slideMs);
    add(k_animation, hub.m_animationPanel, k_nothing, k_slideMs);
    add(k_about, hub.m_aboutPanel, k_nothing, k_slideMs);
    add(k_profiles, hub.m_editorPanel, k_page, k_editorLeaveMs);
    for (const HubPanel page : {k_setup, k_outfit, k_newContestant})
        m_panels.emplace(page, m_panels.at(k_profiles));
}

HubPanels::Slider HubPanels::makeSlider(const FHandle<FWidget>& widget, FPointF parkingSizes)
{
    const FPoint home = widget->getPosition();
    const FPoint parked{home.x + static_cast<int>(parkingSizes.x * static_cast<float>(widget->getWidth())),
                        home.y + static_cast<int>(parkingSizes.y * static_cast<float>(widget->getHeight()))};
    return {widget, home, parked, m_hub.makeEffect<FMoveEffect>(widget)};
}

void HubPanels::add(HubPanel id, const FHandle<FWidget>& widget, Surroundings surroundings, int leaveMs)
{
    m_panels.emplace(id, Panel{makeSlider(widget, k_parkRight), surroundings, leaveMs});
}

void HubPanels::showAtOnce(HubPanel panel)
{
    m_current = panel;
    const Panel& shown = m_panels.at(panel);
    for (const auto& [id, other] : m_panels) {
        const bool isShown = other.slider.widget == shown.slider.widget;
        other.slider.widget->setPosition(isShown ? other.slider.home : other.slider.parked);
        other.slider.widget->setVisible(isShown);
    }
    for (const Slider& dressing : m_menuDressing)
        dressing.widget->setPosition(shown.surroundings == k_menu ? dressing.home : dressing.parked);
    showButtons(shown.surroundings);
}

bool HubPanels::open(HubPanel panel, FCallback prepare)
{
    const Surroundings leaving = m_panels.at(m_current).surroundings;
    if (!leaveCurrentPanel(panel, std::move(prepare)))
        return false;

    const Surroundings next = m_panels.at(panel).surroundings;
    if (next != leaving)
        showButtons(k_nothing);
    if (next != k_menu) {
        for (const Slider& dressing : m_menuDressing)
            dressing.move->moveTo(dressing.parked, {k_slideMs});
    }
    return true;
}

bool HubPanels::leaveCurrentPanel(HubPanel next, FCallback prepare)
{
    if (std::exchange(m_transitionBusy, true))
        return false;
    const Panel& leaving = m_panels.at(std::exchange(m_current, next));
    leaving.slider.widget->setIgnoreInput(true);
    leaving.slider.move->setCompletionListener(
        m_hub.queued([this, widget = leaving.slider.widget.get(), prepare = std::move(prepare)] {
            widget->setVisible(false);
            enter(prepare);
        }));
    leaving.slider.move->moveTo(leaving.slider.parked, {leaving.leaveMs});
    return true;
}

void HubPanels::enter(const FCallback& prepare)
{
    const Panel& arriving = m_panels.at(m_current);
    prepare();
    showButtons(arriving.surroundings);
    if (arriving.surroundings == k_menu) {
        for (const Slider& dressing : m_menuDressing)
            dressing.move->moveTo(dressing.home, {k_slideMs});
    }

    FWidget& widget = *arriving.slider.widget;
    widget.setIgnoreInput(true);
    widget.setVisible(true);
    arriving.slider.move->setCompletionListener(m_hub.queued([this, &widget] { onTransitionDone(widget); }));
    arriving.slider.move->moveTo(arriving.slider.home, {k_slideMs});
}

void HubPanels::onTransitionDone(FWidget& arrived)
{
    arrived.setIgnoreInput(false);
    m_transitionBusy = false;
}

void HubPanels::showButtons(Surroundings surroundings)
{
    m_hub.m_profilesButton->setVisible(surroundings == k_menu);
    m_hub.m_outfitButton->setVisible(surroundings == k_menu);
    // There is nothing to go back to before the first contestant has been made.
    m_hub.m_cancelButton->setVisible(surroundings == k_page && !getApplication().flags().firstRun);
}
