#include "game/avatar/Avatar.h"

#include "engine/EngineCalls.h"
#include "framework/core/FRandom.h"
#include "game/avatar/AvatarFiles.h"

#include <algorithm>

namespace {

/// What a loop is interrupted with, and after how long.
struct Break {
    AnimationKind loop;
    AnimationKind kind;
    int earliestMs;
    int latestMs;
    Transition back;
};

constexpr std::array k_breaks{
    Break{k_animMenuLoop, k_animMenuBreak, 10'000, 30'000, Transition::k_cut},
    Break{k_animIdle, k_animIdleBreak, 10'000, 30'000, Transition::k_crossfade},
    Break{k_animBuzzerLoop, k_animBuzzerBreak, 2'500, 7'500, Transition::k_crossfade},
};

const Break* findBreak(AnimationKind Break::*field, AnimationKind value)
{
    const auto found = std::ranges::find(k_breaks, value, field);
    return found != k_breaks.end() ? &*found : nullptr;
}

} // namespace

void Avatar::load()
{
    DressedAvatar::load();
    loadAnimationKit(m_look.animationKit);
}

void Avatar::loadAnimationKit(const std::wstring& file)
{
    AvatarRecord look = m_look;
    look.animationKit = file;
    look = usableLook(look);

    m_kit = AnimationKit(look.animationKit, service<FRandom>());
    m_look = std::move(look);
    start(k_animMenuLoop, AGController::k_loop, Transition::k_cut);
}

void Avatar::playAnimation(AnimationKind kind, AGController::PlayMode mode, Transition transition)
{
    if (kind != m_kind)
        start(kind, mode, transition);
}

void Avatar::setAnimationSpeed(float speed)
{
    callEngineOnOwnerThread(shared_from_this(), &AGAvatar::setAnimationSpeed, speed);
}

void Avatar::start(AnimationKind kind, AGController::PlayMode mode, Transition transition)
{
    if (!m_kit.has(kind) || base().skeleton.empty())
        return;
    const Break* itsBreak = findBreak(&Break::loop, kind);
    const bool resumes = itsBreak && itsBreak->kind == m_kind;
    if (itsBreak)
        m_untilBreakMs = randomRange(itsBreak->earliestMs, itsBreak->latestMs);

    m_kind = kind;
    // The clip before may still end while this call waits in the queue.
    m_awaitsEnd = false;
    callEngineOnOwnerThread(std::static_pointer_cast<Avatar>(shared_from_this()), &Avatar::startClip,
                            resumes ? m_kit.lastTaken(kind) : m_kit.takeNext(kind), mode, transition);
}

void Avatar::startClip(const Clip& clip, AGController::PlayMode mode, Transition transition)
{
    // The clip that fades out keeps its clock, so that the figure does not jump.
    const bool fades = transition == Transition::k_crossfade && animation(k_bodyLayer);
    AGController& clock = controller(fades ? k_nextBodyLayer : k_bodyLayer);
    clock.rewind();
    clock.setPlayMode(mode);
    if (fades)
        AGAvatar::playAnimation(clip, k_crossfadeMs);
    else
        playAnimationNow(clip);
    m_awaitsEnd = true;
}

void Avatar::update(int elapsedMs)
{
    AGAvatar::update(elapsedMs);
    const AGController& body = controller(k_bodyLayer);

    if (const Break* due = findBreak(&Break::loop, m_kind); due && body.playMode() != AGController::k_hold) {
        m_untilBreakMs = std::max(0, m_untilBreakMs - elapsedMs);
        if (m_untilBreakMs == 0)
            start(due->kind, AGController::k_once, Transition::k_crossfade);
    }
    if (m_awaitsEnd && !animation(k_nextBodyLayer) && body.state() == AGController::k_ended)
        onClipEnded();
}

void Avatar::onClipEnded()
{
    m_awaitsEnd = false;
    if (const Break* ended = findBreak(&Break::kind, m_kind))
        start(ended->loop, AGController::k_loop, ended->back);
    else if (const FCallback listener = m_onAnimationEnd)
        listener();
}
