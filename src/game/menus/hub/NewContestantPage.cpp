#include "game/menus/hub/NewContestantPage.h"

#include "game/app/VLVOOnlineUserInterface.h"
#include "game/menus/hub/HubScreen.h"

namespace {

bool isNameTaken(const std::wstring& name)
{
    return std::ranges::count(getApplication().model().roster().profiles(), name, &Profile::getName) > 0;
}

} // namespace

NewContestantPage::NewContestantPage(HubScreen& hub) : m_hub(hub)
{
    hub.m_nextStepButton->setClickListener([this] { onNextClicked(); });
    hub.m_previousStepButton->setClickListener([this] { onBackClicked(); });
    hub.m_nameTakenButton->setClickListener([this] { onNameTakenClosed(); });
    for (std::size_t index = 0; index < hub.m_attitudeButtons.size(); ++index)
        hub.m_attitudeButtons[index]->setClickListener(
            [this, index] { onAttitudeChosen(static_cast<Attitude>(index)); });
}

void NewContestantPage::show()
{
    m_hub.contestant().hideNamePlate();
    // When every numbered name is taken, the entry keeps the text that it had.
    if (const std::optional<std::wstring> name = suggestPlayerName())
        m_hub.m_entryField->setEntryText(*name);
    onBaseAvatarChosen(0);
    showStep(k_stepLook);
}

void NewContestantPage::showStep(Step step)
{
    m_step = step;
    m_hub.showEditorPage(*m_hub.m_newContestantWidgets, m_hub.m_stepTitles[step], m_hub.m_stepHints[step]);
    m_hub.m_stepLamps->setImage(m_hub.m_stepPictures[step]);
    m_hub.m_previousStepButton->setEnabled(step != k_stepLook);
    m_hub.m_nextStepButton->setCaption(step == k_stepName ? m_hub.m_finishCaption : m_hub.m_nextCaption);
    m_hub.m_attitudePanel->setVisible(step == k_stepAttitude);

    switch (step) {
    case k_stepLook:
        m_hub.showPresetLooks([this](std::size_t preset) { onBaseAvatarChosen(preset); });
        return m_hub.m_grid->choose(m_baseAvatarChoice);
    case k_stepAttitude: return markAttitude();
    case k_stepName: return m_hub.showTextEntry();
    }
}

void NewContestantPage::onNextClicked()
{
    if (m_step == k_stepName)
        createContestant();
    else
        showStep(static_cast<Step>(m_step + 1));
}

void NewContestantPage::onBackClicked()
{
    showStep(static_cast<Step>(m_step - 1));
}

void NewContestantPage::onNameTakenClosed()
{
    m_hub.m_nameTakenPopup->setVisible(false);
}

void NewContestantPage::onEnterKey()
{
    if (m_hub.m_nameTakenPopup->isVisible())
        onNameTakenClosed();
    else
        createContestant();
}

void NewContestantPage::onBaseAvatarChosen(std::size_t preset)
{
    m_baseAvatarChoice = preset;
    m_hub.m_grid->choose(preset);
    m_hub.contestant().previewLook(getApplication().model().presetLook(preset), HubContestant::Greeting::k_applause);
}

void NewContestantPage::onAttitudeChosen(Attitude attitude)
{
    m_hub.contestant().previewAttitude(attitude);
    markAttitude();
}

void NewContestantPage::markAttitude()
{
    const AvatarRecord& look = m_hub.contestant().look();
    for (std::size_t index = 0; index < m_hub.m_attitudeButtons.size(); ++index) {
        const std::wstring kit = AvatarRecord::animationKitFile(look.sex(), static_cast<Attitude>(index));
        m_hub.m_attitudeButtons[index]->setEnabled(kit != look.animationKit);
    }
}

std::optional<std::wstring> NewContestantPage::suggestPlayerName() const
{
    for (std::size_t number = 1; number <= k_suggestedNames; ++number) {
        if (std::wstring name = m_hub.numberedPlayerName(number); !isNameTaken(name))
            return name;
    }
    return std::nullopt;
}

void NewContestantPage::createContestant()
{
    const std::wstring name = m_hub.m_entryField->getEntryText();
    if (name.empty() || name.front() == L' ')
        return;
    if (isNameTaken(name))
        return m_hub.m_nameTakenPopup->setVisible(true);

    VLVOOnlineUserInterface& application = getApplication();
    const FHandle<Profile> profile = application.model().roster().createProfile();
    profile->setName(name);
    profile->look = m_hub.contestant().look();
    profile->look.name = name;
    profile->addUnlockedItems(application.model().unlocksOfKind(k_unlockStarting, profile->look.sex()));

    m_hub.makeProfileCurrent(profile);
    m_hub.contestant().showPlayerAvatar();
    m_hub.openMainMenu();
    application.flags().firstRun = false;
    application.saveProfile();
}
