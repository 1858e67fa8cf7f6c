#include "game/widgets/ContestantWidget.h"

#include "bindings/Bank076Binding.h"
#include "engine/EngineCalls.h"
#include "framework/core/FRandom.h"
#include "framework/ui/effects/FTimer.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/avatar/Avatar.h"
#include "game/avatar/AvatarSceneWidget.h"
#include "game/model/GameLog.h"
#include "game/widgets/ContestantNamePlate.h"

namespace {

struct Murmur {
    int lowest;
    int highest;
};

constexpr Murmur k_quiet{16, 24};
constexpr Murmur k_stirring{24, 36};
constexpr Murmur k_loud{36, 48};

struct Acting {
    AnimationKind kind;
    AGController::PlayMode mode;
    Murmur crowd;
};

/// In the order of the moods.
constexpr std::array k_acting{
    Acting{k_animThink, AGController::k_loop, k_loud},        Acting{k_animLoseBig, AGController::k_loop, k_quiet},
    Acting{k_animWinBig, AGController::k_loop, k_loud},       Acting{k_animIdle, AGController::k_loop, k_quiet},
    Acting{k_animThink, AGController::k_loop, k_stirring},    Acting{k_animLoseSmall, AGController::k_once, k_quiet},
    Acting{k_animWinSmall, AGController::k_once, k_stirring}, Acting{k_animWinMedium, AGController::k_once, k_quiet},
    Acting{k_animIdle, AGController::k_loop, k_quiet},        Acting{k_animAnticipation, AGController::k_loop, k_loud},
    Acting{k_animClapHappy, AGController::k_loop, k_quiet},   Acting{k_animPass, AGController::k_once, k_quiet},
};
static_assert(k_acting.size() == k_moodPass + 1);

/// Null for a number that is no mood: it is kept, acts nothing, and the crowd stays quiet for it.
const Acting* actingOf(Mood mood)
{
    return mood >= 0 && mood < std::ssize(k_acting) ? &k_acting[mood] : nullptr;
}

constexpr float k_hiddenTagScale = 0.05f;
constexpr float k_shownTagScale = 0.85f;

} // namespace

ContestantWidget::ContestantWidget(const Bank076Binding& screen, FHandle<Profile> profile, Place place)
    : m_moodTimer(makeEffect<FTimer>()), m_namePlateHome(screen.m_contestantPlate->getPosition())
{
    setSize(place == k_ownView ? screen.m_contestantArea->getSize() : k_screenSize);
    if (place == k_ownView) {
        const auto view = makeChild<AvatarSceneWidget>();
        view->setRect(screen.m_contestantView->getRect());
        getApplication().addPausableTimer(view);
        m_view = view;
    }
    m_namePlate = makeChild<ContestantNamePlate>(screen);
    m_namePlate->setPosition(m_namePlateHome);
    m_namePlate->setVisible(place == k_ownView);

    for (std::size_t seat = 0; seat < screen.m_nameTagsShown.size(); ++seat)
        m_nameTagPlaces.push_back(
            {screen.m_nameTagsHidden[seat]->getPosition(), screen.m_nameTagsShown[seat]->getPosition()});
    setProfile(std::move(profile));
}

void ContestantWidget::setProfile(FHandle<Profile> profile)
{
    const FHandle<Profile> previous = std::exchange(m_profile, std::move(profile));
    if (previous != m_profile)
        rebuildAvatar();
    if (!m_profile)
        return;
    m_shownName = m_profile->getName();
    m_shownAmount = amountOfProfile();
    m_namePlate->showProfile(*m_profile);
    m_namePlate->setAmount(m_shownAmount);
}

int ContestantWidget::amountOfProfile() const
{
    switch (m_amountKind) {
    case k_bestSeason: return m_profile->bestSeason();
    case k_lifetimeWinnings: return m_profile->lifetimeWinnings();
    case k_seasonWinnings: break;
    }
    return m_profile->seasonWinnings();
}

void ContestantWidget::refreshFromProfile()
{
    if (!m_profile)
        return;
    if (m_shownName != m_profile->getName()) {
        m_shownName = m_profile->getName();
        m_namePlate->setName(*m_profile);
    }
    if (m_shownAmount != amountOfProfile()) {
        m_shownAmount = amountOfProfile();
        m_namePlate->setAmount(m_shownAmount);
    }
    m_namePlate->showHighlight(m_profile->highlight);
    if (m_builtLookRevision != m_profile->lookRevision)
        rebuildAvatar();
}

bool ContestantWidget::ownsView() const
{
    const FHandle<SceneWidget> view = m_view.lock();
    return view && view->getParent() == this;
}

void ContestantWidget::rebuildAvatar()
{
    m_builtLookRevision = m_profile ? m_profile->lookRevision : 0;
    // The plate takes the rank that the profile has reached since it was shown.
    if (m_profile)
        m_namePlate->setColorFromProfile(*m_profile);
    const FHandle<SceneWidget> view = m_view.lock();
    if (!view)
        return;
    if (ownsView())
        buildAvatar(*view);
    else
        rebuildOnStage(*view);
}

void ContestantWidget::buildAvatar(SceneWidget& view)
{
    view.setVisible(m_profile != nullptr);
    if (!m_profile)
        return;
    view.createScene();
    view.setCamera(AvatarSceneWidget::k_cameraTop);
    createAvatar(view, 0);
    avatar()->setAnimationEndListener([this, life = lifeWatch()] {
        if (life.isAlive())
            onMoodAnimationEnd();
    });
}

void ContestantWidget::onMoodAnimationEnd()
{
    gameLog.write("Mood animation end");
    setMood(k_moodIdle);
}

void ContestantWidget::rebuildOnStage(SceneWidget& stage)
{
    // The stage is its owner's: only the figure's own slot changes, and the camera stays as it is.
    const FHandle<Avatar> figure = avatar();
    if (!m_profile || !figure)
        return;
    for (std::size_t slot = 0; slot < SceneWidget::k_avatarSlots; ++slot) {
        if (stage.avatar(slot) != figure)
            continue;
        createAvatar(stage, slot);
        // After the old figure's own placing, which may still be waiting in the queue.
        callEngineOnOwnerThread(avatar(), [figure](AGAvatar& next) { next.setRootMatrix(figure->rootMatrix()); });
        return;
    }
}

void ContestantWidget::createAvatar(SceneWidget& stage, std::size_t slot)
{
    createStageAvatar(stage, slot);
    avatar()->playAnimation(k_animIdle, AGController::k_loop, Transition::k_cut);
}

void ContestantWidget::createStageAvatar(SceneWidget& stage, std::size_t slot)
{
    const FHandle<Avatar> figure = stage.createAvatar(slot, m_profile ? m_profile->look : AvatarRecord::defaultLook());
    figure->wearNameTag();
    m_avatar = figure;
    // Else the new figure would refuse the mood that the old one was in.
    m_mood = k_moodIdle;
}

void ContestantWidget::setSceneWidget(const FHandle<SceneWidget>& view)
{
    if (view == getSceneWidget())
        return;
    if (ownsView())
        releaseView();
    m_view = view;
}

void ContestantWidget::placeView(const FRect& area)
{
    if (ownsView())
        getSceneWidget()->setRect(area);
}

void ContestantWidget::releaseView()
{
    m_avatar.reset();
    if (ownsView())
        removeChild(getSceneWidget());
    m_view.reset();
}

void ContestantWidget::setMood(Mood mood)
{
    setCrowdLevelForMood(m_mood);
    gameLog.write("setMood(mood){}", static_cast<int>(mood));
    if (mood == m_mood)
        return;
    act(mood);
    // So that a row of contestants does not clap in step.
    if (const FHandle<Avatar> figure = avatar(); figure && mood == k_moodClap)
        figure->setAnimationSpeed(static_cast<float>(randomRange(99, 101)) / 100);
}

void ContestantWidget::setMood(Mood mood, int timeMs, Mood nextMood, CrowdFollows crowd)
{
    if (crowd == k_crowdFollows)
        setCrowdLevelForMood(m_mood);
    gameLog.write("setMood(mood, time, nextMood): {},{},{}", static_cast<int>(mood), timeMs,
                  static_cast<int>(nextMood));
    act(mood);
    m_moodTimer->after(timeMs, [this, nextMood] { setMood(nextMood); });
}

void ContestantWidget::act(Mood mood)
{
    m_mood = mood;
    const Acting* acting = actingOf(mood);
    if (const FHandle<Avatar> figure = avatar(); figure && acting)
        figure->playAnimation(acting->kind, acting->mode);
}

void ContestantWidget::setCrowdLevelForMood(Mood mood)
{
    const Acting* acting = actingOf(mood);
    const Murmur& murmur = acting ? acting->crowd : k_quiet;
    getApplication().crowd().setMurmurRange(murmur.lowest, murmur.highest);
}

void ContestantWidget::popNameTag(std::size_t seat, bool show)
{
    auto [from, to] = m_nameTagPlaces.at(seat);
    float fromScale = k_hiddenTagScale;
    float toScale = k_shownTagScale;
    if (!show) {
        std::swap(from, to);
        std::swap(fromScale, toScale);
    }
    gameLog.write("Poping tag from {},{} to {},{} scaling from {} to {}", from.x, from.y, to.x, to.y, fromScale,
                  toScale);
    m_namePlate->popTo(fromScale, toScale, from, to);
}
