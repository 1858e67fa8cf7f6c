#include "game/rounds/summons/Summons3DScreen.h"

#include "game/avatar/Avatar.h"
#include "game/widgets/ContestantNames.h"
#include "game/widgets/PlayerWindow.h"

using enum EasingCurve;

namespace {

/// The house grows louder for the last caption.
constexpr std::array<Crowd::Raise, 3> k_captionCrowds{{{4000, 32, 8}, {4000, 32, 8}, {8000, 48, 8}}};
constexpr int k_captionGapMs = 500;
constexpr int k_captionDelayMs = 300;
constexpr int k_captionHoldMs = 2000;
constexpr FTiming k_captionZoom{800, k_easeIn};
constexpr FTiming k_captionFadeIn{300, k_easeIn};
constexpr float k_tiny = 0.01f;
constexpr FTiming k_overlayFade{500};
constexpr float k_cameraSpeed = 0.5f;
constexpr int k_stageMs = 5000;

} // namespace

Summons3DScreen::Summons3DScreen() : m_playerWindow(makeChild<PlayerWindow>())
{
    VLVOOnlineUserInterface& application = getApplication();
    const Profile& player = *application.model().humanPlayer();
    m_stage->createScene();
    // Beside themselves with joy.
    m_stage->createAvatar(0, player.look)->playAnimation(k_animWinBig, AGController::k_loop);
    m_stage->placeAvatars();
    // Out of sight until the captions are done, but its time runs.
    m_stage->setVisible(false);
    application.addPausableTimer(m_stage);

    setPlayerPlaceholder(player);
    for (std::size_t index = 0; index < m_captionLabels.size(); ++index) {
        const FHandle<FWidgetContainer>& picture = m_captionPictures[index];
        m_captionLabels[index]->setText(application.expandPlaceholders(m_captionTexts[index]));
        picture->setPivot(picture->getCenter() - picture->getPosition());
    }
    m_contestantName->setText(nameOnTag(m_characterNames, player));
}

void Summons3DScreen::onPrime()
{
    OverlayScreen::onPrime();
    VLVOOnlineUserInterface& application = getApplication();
    application.sound().stopAllSounds();
    application.sound().playMusic(m_callDownMusic);
    application.crowd().raiseCrowd({.durationMs = 4000, .level = 40, .levelAfter = 16});
    application.changeCursor(CursorType::k_hidden);
    startCallDown();
}

void Summons3DScreen::resetInputState()
{
    getApplication().sound().stopSpeech();
    getApplication().sound().setSpeechEndHandler({});
}

void Summons3DScreen::startCallDown()
{
    m_titleAnimator->attachTo(m_title);
    m_titleAnimator->play(FrameAnimator::k_endless);
    getApplication().sound().playSpeech(m_openingLine);
    for (std::size_t index = 0; index < m_captionLabels.size(); ++index)
        addCaption(index);
    m_steps->then(0, [this] { m_motions.fadeIn(m_overlay, k_overlayFade); })
        .then(k_overlayFade.ms, [this] { onCaptionsDone(); })
        .then(k_stageMs, [this] { showPlayerWindow(); });
}

void Summons3DScreen::addCaption(std::size_t index)
{
    const FHandle<FWidgetContainer> picture = m_captionPictures[index];
    const FHandle<FLabel> label = m_captionLabels[index];
    m_steps->then(k_captionGapMs, [=] { getApplication().crowd().raiseCrowd(k_captionCrowds[index]); });
    m_steps->then(k_captionDelayMs, [=, this] {
        m_captionPanel->setVisible(true);
        picture->setScale(k_tiny);
        picture->setVisible(true);
        m_motions.zoom(picture, k_tiny, 1, k_captionZoom);
        m_motions.fadeIn(label, k_captionFadeIn);
    });
    m_steps->then(k_captionZoom.ms + k_captionHoldMs, [=, this] {
        m_motions.zoom(picture, 1, k_tiny, k_captionZoom);
        m_motions.fadeOut(label, k_captionZoom);
    });
    m_steps->then(k_captionZoom.ms, [=] { picture->setVisible(false); });
}

void Summons3DScreen::onCaptionsDone()
{
    getApplication().sound().playRandomSpeech(m_closingLines);
    m_titleAnimator->stop();
    m_intro->setVisible(false);
    m_stage->setVisible(true);
    m_stage->setCamera(0);
    m_stage->setCameraSpeed(k_cameraSpeed);
    m_motions.fadeOut(m_overlay, k_overlayFade);
}

void Summons3DScreen::showPlayerWindow()
{
    m_steps->clear();
    m_playerWindow->setMode(PlayerWindow::Mode::k_darken);
    m_playerWindow->setFadeCallback(queued(&Summons3DScreen::beginShow));
    m_playerWindow->start();
    m_playerWindow->darkenFully();
}

void Summons3DScreen::beginShow()
{
    VLVOOnlineUserInterface& application = getApplication();
    VLVOModel& model = application.model();
    // Friends are not called down from the audience: they have their own way in, and this screen starts no show
    // for them.
    if (model.show().mode == ShowMode::k_multiplayer)
        return;
    const bool resumes = model.show().inProgress;
    application.flags().firstRun = false;
    if (model.show().mode == ShowMode::k_oneShow)
        application.goToScreen(resumes ? model.resumeShow() : model.startShow());
    else
        application.goToScreen(resumes ? model.resumeSingleShow() : model.startSingleShow());
}
