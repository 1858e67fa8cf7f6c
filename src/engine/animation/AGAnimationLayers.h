#pragma once

#include "engine/animation/AGController.h"
#include "framework/core/FHandle.h"

#include <array>

class AGSkin;

/// The animation of an avatar: five clips, each with its own clock, laid over one another on a skeleton. The body
/// comes first, then the overlay, the blink and the expression, so the later ones win on the bones they move.
class AGAnimationLayers {
public:
    enum Layer {
        k_expressionLayer = 0, ///< Each frame of its clip is a face.
        k_blinkLayer = 1,      ///< Frame 1 of its clip has the eyes open, frame 3 closed.
        k_bodyLayer = 2,
        k_nextBodyLayer = 3, ///< What the body is crossfading to.
        k_overlayLayer = 4,  ///< Moves all but the root bones, which it only lifts; a body crossfade ends it.
    };
    using Clip = FHandle<const AGSkinAnimation>;

    AGController& controller(Layer layer) { return m_layers[layer].controller; }
    const AGController& controller(Layer layer) const { return m_layers[layer].controller; }
    const Clip& animation(Layer layer) const { return m_layers[layer].clip; }

    /// Starts a clip at once. The layer keeps its play mode, unless the clip has a loop start.
    void bindAnimation(Clip clip, Layer layer);
    /// Crossfades the body to a clip, over the time that the clip asks for if it does. The first clip starts at once.
    void playAnimation(Clip clip, float crossfadeMs);
    /// Cancels a crossfade.
    void resetAnimation();
    /// Cuts to a body clip.
    void playAnimationNow(Clip clip);
    /// Of the body, until the next clip starts.
    void setAnimationSpeed(float speed);
    /// Plays the body clips that know their own pace at this one. 0 turns that off.
    void setReferenceRate(float rate) { m_referenceRate = rate; }

    /// Plays a clip once over the body. It fades in over half of `durationMs` and out over the other half.
    void playOverlay(Clip clip, float durationMs);
    void setExpression(int frame, float durationMs) { m_expression.moveTo(frame, durationMs); }

protected:
    AGAnimationLayers() = default;
    ~AGAnimationLayers() = default;

    void animate(AGSkin& skeleton, int elapsedMs);

private:
    struct Player {
        Clip clip;
        AGController controller;
    };

    struct Fade {
        float progress = 0;
        float duration = 0;

        /// Passes 1 when the time is up; a fade that takes no time is past it from the start.
        float weight() const { return duration > 0 ? progress / duration : 2; }
    };

    /// A frame of a clip that is held, and blends to another.
    struct HeldPose {
        int frame = 0;
        int target = frame;
        Fade fade;

        void moveTo(int newTarget, float durationMs);
        void apply(Player& player, AGSkin& skeleton, int elapsedMs);
    };

    void matchSpeed();
    void animateBody(AGSkin& skeleton, int elapsedMs);
    void animateOverlay(AGSkin& skeleton, int elapsedMs);
    void blink(AGSkin& skeleton, int elapsedMs);

    static constexpr int k_eyesOpenFrame = 1;
    static constexpr int k_eyesClosedFrame = 3;

    std::array<Player, k_overlayLayer + 1> m_layers;
    Fade m_crossfade;
    Fade m_overlayFade;
    bool m_overlayFadingIn = true;
    HeldPose m_expression;
    HeldPose m_eyes{k_eyesOpenFrame};
    int m_untilBlinkMs = 1000;
    float m_referenceRate = 0;
};
