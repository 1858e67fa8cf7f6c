#include "game/screen/EndOfShowPanel.h"

#include "bindings/Bank080Binding.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/avatar/Avatar.h"
#include "game/avatar/AvatarSceneWidget.h"

namespace {

constexpr int k_stageZoomMs = 300;
constexpr int k_animationFrameMs = 41;
constexpr int k_avatarCueMs = 738;
constexpr int k_winningsCueMs = 1107;
constexpr int k_newBestBlinks = 6;
constexpr int k_plainTextMoveMs = 416;
constexpr int k_plainTextFadeMs = 500;

} // namespace

EndOfShowPanel::EndOfShowPanel(const Bank080Binding& bank)
    : m_bank(bank), m_avatarScene(makeHandle<AvatarSceneWidget>())
{
    setRect(FRect::at({}, k_screenSize));
    setVisible(false);
    addChild(bank.m_endPanel);
    m_avatarScene->setRect(bank.m_endAvatarMark->getRect());
    m_avatarScene->setIgnoreInput(true);
    m_avatarScene->setVisible(false);
    getApplication().addPausableTimer(m_avatarScene);
    bank.m_endPanel->addChild(m_avatarScene);
}

void EndOfShowPanel::prepare(Variant variant)
{
    m_variant = variant;
    m_avatarScene->createScene();
    m_avatar = m_avatarScene->createAvatar(0, m_profile->look);
    animationFrames()->ensureLoaded();
}

void EndOfShowPanel::present()
{
    m_isNewBest = m_profile->bestSeason() < m_profile->seasonWinnings();
    setVisible(true);
    bringToFront();
    openStage();
    if (!celebrates())
        return showPlainTexts();
    getApplication().sound().playMusic(m_bank.m_endMusic);
    m_steps->after(k_winningsCueMs, [this] { showWinnings(); });
}

void EndOfShowPanel::openStage()
{
    constexpr float k_overshoot = 1.04f;
    m_bank.m_endPanel->setVisible(true);
    m_motions.fadeTo(m_bank.m_endBackdrop, 80, {800});
    (celebrates() ? m_bank.m_endCelebrationSet : m_bank.m_endPlainSet)->setVisible(true);

    const FHandle<FVideoAsset>& frames = animationFrames();
    m_motions.play(*m_bank.m_endAnimationImage, frames,
                   {.ms = (frames->getFrameCount() - 1) * k_animationFrameMs, .loop = true});

    m_bank.m_endStage->setPivot(getCenter());
    m_motions.zoom(m_bank.m_endStage, 0.1f, k_overshoot, {k_stageZoomMs});
    m_stageSteps
        ->after(k_stageZoomMs, [=, this] { m_motions.zoom(m_bank.m_endStage, k_overshoot, 1, {k_stageZoomMs}); })
        .then(k_avatarCueMs - k_stageZoomMs, [this] { onAvatarCue(); });
}

const FHandle<FVideoAsset>& EndOfShowPanel::animationFrames() const
{
    return celebrates() ? m_bank.m_endTwinkle : m_bank.m_endMotes;
}

void EndOfShowPanel::onAvatarCue()
{
    m_avatar->setAnimationEndListener(queued(&EndOfShowPanel::onAvatarAnimationEnd));
    m_avatar->playAnimation(celebrates() ? k_animWinMedium : k_animLoseSmall, AGController::k_once);
    m_avatarScene->setCamera(AvatarSceneWidget::k_cameraBling);
    m_avatarScene->setCameraSpeed(2);
    m_avatarScene->setVisible(true);
    m_avatarScene->placeBehind(m_bank.m_endBurstImage);
}

void EndOfShowPanel::onAvatarAnimationEnd()
{
    if (celebrates())
        m_avatar->playAnimation(k_animClapHappy, AGController::k_loop);
    else
        m_avatar->playAnimation(k_animIdle, AGController::k_loop, Transition::k_cut);
}

void EndOfShowPanel::playBurst()
{
    constexpr int k_burstMs = 1000;
    m_motions.play(*m_bank.m_endBurstImage, m_bank.m_endBurst, {.ms = k_burstMs});
    m_stageSteps->after(k_burstMs, [this] { hideBurst(); });
}

void EndOfShowPanel::hideBurst()
{
    m_bank.m_endBurstImage->setVisible(false);
}

void EndOfShowPanel::showWinnings()
{
    playBurst();
    constexpr FTiming k_fade{500};
    m_count = CountUp(m_profile->seasonWinnings());
    m_bank.m_endAmountLabel->setText(formatAmount(0));
    m_bank.m_endWinnings->setVisible(true);
    for (const auto& part : m_bank.m_endWinnings->children())
        m_motions.fadeIn(part, k_fade);
    m_steps->after(k_fade.ms, [this] { onCountTick(); });
}

void EndOfShowPanel::onCountTick()
{
    if (m_count.isDone()) {
        m_steps->after(10, [this] { flipCard(); });
        return;
    }
    getApplication().sound().playSoundEffect(m_bank.m_endTickSound);
    m_countShown += m_count.takeStep();
    m_bank.m_endAmountLabel->setText(formatAmount(m_countShown));
    m_steps->after(CountUp::k_tickMs, [this] { onCountTick(); });
}

void EndOfShowPanel::flipCard()
{
    constexpr int k_halfMs = 200;
    m_bank.m_endFlipBox->setPivot(m_bank.m_endFlipCard->getCenter());
    m_bank.m_endFlipBox->setVisible(true);
    m_motions.rotateTo(m_bank.m_endFlipBox, 180, {2 * k_halfMs});
    m_motions.fadeIn(m_bank.m_endFlipCard, {k_halfMs});
    m_steps->after(k_halfMs, [this] { m_motions.fadeOut(m_bank.m_endFlipCard, {k_halfMs}); }).then(k_halfMs, [this] {
        m_isNewBest ? celebrateNewBest() : showButtons();
    });
}

void EndOfShowPanel::celebrateNewBest()
{
    constexpr int k_liftMs = 100;
    constexpr int k_inMs = 350;
    constexpr int k_outMs = 175;
    m_avatar->setAnimationEndListener({});
    m_avatar->playAnimation(k_animWinBig, AGController::k_loop);
    m_motions.moveTo(m_bank.m_endWinnings, {0, -30}, {k_liftMs});

    const auto blinkIn = [this] { m_motions.fadeIn(m_bank.m_endNewBest, {k_inMs}); };
    const auto blinkOut = [this] { m_motions.fadeOut(m_bank.m_endNewBest, {k_outMs}); };
    m_steps->after(k_liftMs, blinkIn);
    for (int blink = 0; blink < k_newBestBlinks; ++blink)
        m_steps->then(k_inMs, blinkOut).then(k_outMs, blinkIn);
    m_steps->then(k_inMs, [this] { showButtons(); });
}

void EndOfShowPanel::showPlainTexts()
{
    m_steps->after(1271, [this] { showPlainText1(); });
    m_steps->then(451, [this] { showPlainText2(); });
    m_steps->then(k_plainTextFadeMs, [this] { showButtons(); });
}

void EndOfShowPanel::showPlainText1()
{
    slideIn(m_bank.m_endPlainTexts[0], {0, -50}, k_plainTextMoveMs, k_plainTextFadeMs);
}

/// The two lines under the first come in from either side. The one from the left is clear by the time it stands
/// still; the one from the right, like the first line, takes a little longer.
void EndOfShowPanel::showPlainText2()
{
    slideIn(m_bank.m_endPlainTexts[1], {40, 0}, k_plainTextMoveMs, k_plainTextFadeMs);
    slideIn(m_bank.m_endPlainTexts[2], {-40, 0}, k_plainTextMoveMs, k_plainTextMoveMs);
}

void EndOfShowPanel::slideIn(const FHandle<FWidget>& widget, FPoint from, int moveMs, int fadeMs)
{
    const FPoint place = widget->getPosition();
    widget->setPosition(place + from);
    m_motions.moveTo(widget, place, {moveMs});
    m_motions.fadeIn(widget, {fadeMs});
}

void EndOfShowPanel::showButtons()
{
    constexpr int k_slideMs = 300;
    const FHandle<FWidget> parts[] = {m_bank.m_endFrame, m_bank.m_endQuitButton, m_bank.m_endContinueButton};
    for (const auto& part : parts)
        slideIn(part, {0, 40}, k_slideMs, k_slideMs);
    m_steps->after(k_slideMs, [this] { enableButtons(); });
}

void EndOfShowPanel::enableButtons()
{
    m_bank.m_endPromptLabel->setVisible(true);
    m_bank.m_endQuitButton->setClickListener(makeCallbackDelegate(*this, [this] { onQuitChosen(); }));
    m_bank.m_endContinueButton->setClickListener(makeCallbackDelegate(*this, [this] { onContinueChosen(); }));
}

void EndOfShowPanel::choose(Choice choice)
{
    std::exchange(m_onDone, {})(choice);
}
