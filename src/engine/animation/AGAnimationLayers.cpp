#include "engine/animation/AGAnimationLayers.h"

#include "engine/animation/AGSkinAnimation.h"

namespace {

constexpr int k_blinkPeriodMs = 5000;
constexpr float k_eyelidMs = 150;

/// 0 for a clip that does not know its pace.
float paceOf(const AGSkinAnimation& clip)
{
    const AGTrackEvent& events = clip.events();
    return events.has(AGTrackEvent::k_referenceRate) ? events.value(AGTrackEvent::k_referenceRate) : 0;
}

} // namespace

void AGAnimationLayers::bindAnimation(Clip clip, Layer layer)
{
    if (clip)
        controller(layer).bind(*clip);
    m_layers[layer].clip = std::move(clip);
}

void AGAnimationLayers::playAnimation(Clip clip, float crossfadeMs)
{
    if (!clip)
        return;
    if (!animation(k_bodyLayer))
        return bindAnimation(std::move(clip), k_bodyLayer);
    if (AGController& body = controller(k_bodyLayer); body.state() == AGController::k_wrapped)
        body.setState(AGController::k_leaving);

    m_crossfade = {.duration = crossfadeMs};
    if (clip->events().has(AGTrackEvent::k_crossfadeFrames))
        m_crossfade.duration = clip->events().value(AGTrackEvent::k_crossfadeFrames) / AGController::k_framesPerMs;
    if (m_referenceRate != 0 && paceOf(*clip) != 0)
        m_crossfade.duration *= paceOf(*clip) / m_referenceRate;
    bindAnimation(std::move(clip), k_nextBodyLayer);
}

void AGAnimationLayers::resetAnimation()
{
    if (AGController& body = controller(k_bodyLayer); body.state() == AGController::k_leaving)
        body.setState(AGController::k_wrapped);
    m_layers[k_nextBodyLayer].clip.reset();
    m_crossfade = {};
}

void AGAnimationLayers::playAnimationNow(Clip clip)
{
    bindAnimation(std::move(clip), k_bodyLayer);
    resetAnimation();
}

void AGAnimationLayers::setAnimationSpeed(float speed)
{
    controller(k_bodyLayer).setSpeed(speed);
    controller(k_nextBodyLayer).setSpeed(speed);
}

void AGAnimationLayers::playOverlay(Clip clip, float durationMs)
{
    controller(k_overlayLayer).setPlayMode(AGController::k_once);
    bindAnimation(std::move(clip), k_overlayLayer);
    m_overlayFade = {.duration = durationMs};
    m_overlayFadingIn = true;
}

void AGAnimationLayers::animate(AGSkin& skeleton, int elapsedMs)
{
    if (m_referenceRate != 0)
        matchSpeed();
    if (animation(k_bodyLayer))
        animateBody(skeleton, elapsedMs);
    if (animation(k_overlayLayer))
        animateOverlay(skeleton, elapsedMs);
    if (animation(k_blinkLayer))
        blink(skeleton, elapsedMs);
    if (animation(k_expressionLayer))
        m_expression.apply(m_layers[k_expressionLayer], skeleton, elapsedMs);
}

void AGAnimationLayers::matchSpeed()
{
    constexpr std::array k_bodyLayers{k_bodyLayer, k_nextBodyLayer};
    for (const Layer layer : k_bodyLayers)
        if (animation(layer) && paceOf(*animation(layer)) == 0)
            return;
    for (const Layer layer : k_bodyLayers)
        if (animation(layer))
            controller(layer).setSpeed(m_referenceRate / paceOf(*animation(layer)));
}

void AGAnimationLayers::animateBody(AGSkin& skeleton, int elapsedMs)
{
    Player& body = m_layers[k_bodyLayer];
    Player& next = m_layers[k_nextBodyLayer];
    body.controller.update(elapsedMs);
    body.clip->applyPose(body.controller.frame(), skeleton);
    if (!next.clip)
        return;

    m_crossfade.progress += static_cast<float>(elapsedMs);
    if (m_crossfade.weight() <= 1) {
        next.controller.update(elapsedMs);
        next.clip->blendPose(next.controller.frame(), skeleton, m_crossfade.weight());
        return;
    }
    body = {std::move(next.clip), next.controller};
    body.controller.update(elapsedMs);
    body.controller.setState(AGController::k_crossfaded);
    body.clip->applyPose(body.controller.frame(), skeleton);
    m_layers[k_overlayLayer].clip.reset();
}

void AGAnimationLayers::animateOverlay(AGSkin& skeleton, int elapsedMs)
{
    m_overlayFade.progress += static_cast<float>(m_overlayFadingIn ? 2 * elapsedMs : -2 * elapsedMs);
    if (m_overlayFade.weight() > 1)
        m_overlayFadingIn = false;
    const float weight = std::clamp(m_overlayFade.weight(), 0.0f, 1.0f);

    Player& overlay = m_layers[k_overlayLayer];
    overlay.controller.update(elapsedMs);
    overlay.clip->blendPoseExceptRoot(overlay.controller.frame(), skeleton, weight);
    overlay.clip->blendRootHeight(overlay.controller.frame(), skeleton, weight);
    if (overlay.controller.state() == AGController::k_ended)
        overlay.clip.reset();
}

void AGAnimationLayers::blink(AGSkin& skeleton, int elapsedMs)
{
    m_eyes.apply(m_layers[k_blinkLayer], skeleton, elapsedMs);
    m_untilBlinkMs -= elapsedMs;
    if (m_untilBlinkMs < 0) {
        m_untilBlinkMs = k_blinkPeriodMs;
        m_eyes.moveTo(k_eyesClosedFrame, k_eyelidMs);
    }
    if (m_eyes.frame == k_eyesClosedFrame && m_eyes.target == k_eyesClosedFrame)
        m_eyes.moveTo(k_eyesOpenFrame, k_eyelidMs);
}

void AGAnimationLayers::HeldPose::moveTo(int newTarget, float durationMs)
{
    target = newTarget;
    fade = {.duration = durationMs};
}

void AGAnimationLayers::HeldPose::apply(Player& player, AGSkin& skeleton, int elapsedMs)
{
    player.clip->applyPose(static_cast<float>(frame), skeleton);
    if (target != frame) {
        fade.progress += static_cast<float>(elapsedMs);
        player.clip->blendPose(static_cast<float>(target), skeleton, std::min(fade.weight(), 1.0f));
        if (fade.weight() >= 1)
            frame = target;
    }
    player.controller.showFrame(static_cast<float>(frame));
}
