#include "game/menus/hub/HubContestant.h"

#include "game/app/VLVOOnlineUserInterface.h"
#include "game/avatar/Avatar.h"
#include "game/menus/hub/HubScreenBase.h"
#include "game/widgets/ContestantNamePlate.h"

namespace {

constexpr std::size_t k_slot = 0;
constexpr int k_loadDelayMs = 50;
constexpr float k_spinDegrees = -1800;
constexpr int k_spinMs = 15'000;

} // namespace

HubContestant::HubContestant(HubScreenBase& hub, FHandle<FButton> cancelButton, std::function<bool()> hasPreviousPlayer)
    : m_hub(hub),
      m_cancelButton(std::move(cancelButton)),
      m_hasPreviousPlayer(std::move(hasPreviousPlayer)),
      m_namePlate(hub.m_namePlateHolder->makeChild<ContestantNamePlate>(hub)),
      m_spin(hub.makeEffect<FRotateEffect>(hub.m_spinner)),
      m_loadTimer(hub.makeEffect<FTimer>())
{
    const FSize room = hub.m_namePlateHolder->getSize();
    m_namePlate->setCenter({room.width / 2, room.height / 2});
    m_namePlate->setMarksVisible(false);
    hub.m_podiumView->createScene();
    getApplication().addPausableTimer(hub.m_podiumView);
}

void HubContestant::showPlayerAvatar()
{
    const Profile& player = *getApplication().model().humanPlayer();
    m_look = player.look;
    m_greeting = Greeting::k_none;
    m_showsPlayer = true;
    m_avatar = m_hub.m_podiumView->createAvatar(k_slot, m_look);
    m_wearsNameTag = false;
    putOnNameTag();
    showProfileOnNamePlate(player);
}

void HubContestant::previewPlayer()
{
    const Profile& player = *getApplication().model().humanPlayer();
    previewLook(player.look);
    // The figure may be the player's look tried on for somebody else, which wears no tag.
    m_showsPlayer = true;
    if (!m_isLoading)
        putOnNameTag();
    showProfileOnNamePlate(player);
}

void HubContestant::previewLook(const AvatarRecord& look, Greeting greeting)
{
    if (look == m_look)
        return;
    m_look = look;
    m_greeting = greeting;
    m_showsPlayer = false;
    loadSoon(Change::k_look);
}

void HubContestant::previewAttitude(Attitude attitude)
{
    m_look.animationKit = AvatarRecord::animationKitFile(m_look.sex(), attitude);
    loadSoon(Change::k_attitude);
}

void HubContestant::wear(ItemCategory category, int item)
{
    m_look.item(category) = item;
    m_avatar->selectOption(category, item);
}

void HubContestant::loadSoon(Change change)
{
    m_change = change;
    m_isLoading = true;
    holdButtons(true);
    m_hub.m_spinner->setVisible(true);
    m_hub.m_spinner->setRotation(0);
    m_spin->rotateTo(k_spinDegrees, {k_spinMs});
    m_loadTimer->after(k_loadDelayMs, m_hub.queued([this] { load(); }));
}

void HubContestant::load()
{
    AvatarRecord withNewKit = m_avatar ? m_avatar->look() : AvatarRecord();
    withNewKit.animationKit = m_look.animationKit;
    if (withNewKit == m_look) {
        m_avatar->loadAnimationKit(m_look.animationKit);
        m_avatar->playAnimation(k_animMenuBreak, AGController::k_once);
    } else {
        m_avatar = m_hub.m_podiumView->createAvatar(k_slot, m_look);
        m_wearsNameTag = false;
        if (m_greeting == Greeting::k_applause)
            m_avatar->playAnimation(k_animClapHappy, AGController::k_loop);
    }
    putOnNameTag();
    m_isLoading = false;
    m_spin->stop();
    m_hub.m_spinner->setVisible(false);
    holdButtons(false);
}

void HubContestant::putOnNameTag()
{
    if (m_showsPlayer && m_avatar && !std::exchange(m_wearsNameTag, true))
        m_avatar->wearNameTag();
}

/// The attitude is chosen on a step that can always be left both ways; a look on the set-up's pages as well as the
/// editor's.
void HubContestant::holdButtons(bool held)
{
    m_cancelButton->setEnabled(!held);
    m_hub.m_nextStepButton->setEnabled(!held);
    if (m_change == Change::k_attitude) {
        m_hub.m_previousStepButton->setEnabled(!held);
    } else {
        m_hub.m_nextPlayerButton->setEnabled(!held);
        m_hub.m_previousPlayerButton->setEnabled(!held && m_hasPreviousPlayer());
    }
}

void HubContestant::showProfileOnNamePlate(const Profile& profile)
{
    m_namePlate->setName(profile);
    m_namePlate->setAmount(profile.bestSeason());
    m_namePlate->setColorFromProfile(profile);
    m_namePlate->setVisible(true);
}

void HubContestant::hideNamePlate()
{
    m_namePlate->setVisible(false);
}
