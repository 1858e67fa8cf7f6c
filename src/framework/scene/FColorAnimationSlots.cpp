#include "framework/scene/FColorAnimationSlots.h"

#include "framework/scene/FVertexColorAnimation.h"

#include <algorithm>

FColorAnimationSlots::Slot* FColorAnimationSlots::start(FVertexColorAnimation& animation, Fade fade, float durationMs,
                                                        bool becomesBase)
{
    const auto free = std::ranges::find(m_slots, nullptr, &Slot::animation);
    if (free == m_slots.end())
        return nullptr;
    *free = {.animation = &animation,
             .fade = fade,
             .brightness = fade == Fade::k_in ? 0.0f : 1.0f,
             .durationMs = durationMs};
    ++m_activeCount;
    if (becomesBase) {
        m_base = &animation;
        m_baseDone = false;
    }
    return &*free;
}

bool FColorAnimationSlots::update(FRenderContext3D& context, std::span<const std::uint32_t> sourceColors,
                                  float elapsedMs)
{
    if (!isActive())
        return false;
    const auto wholeMs = static_cast<std::uint32_t>(std::max(elapsedMs, 0.0f));
    for (Slot& slot : m_slots)
        if (slot.animation)
            slot.controller.update(wholeMs);

    m_owner.copyVertexColours(context, m_buffers);
    for (Slot& slot : m_slots) {
        if (!slot.animation)
            continue;
        slot.animation->evaluateChannels(sourceColors, slot.controller, true);
        slot.animation->evaluateKeyedColors(slot.controller);
        slot.elapsedMs = std::min(slot.elapsedMs + elapsedMs, slot.durationMs);
        // A fade of no duration is done at once, without dividing by it.
        const float progress = slot.isDone() ? 1 : slot.elapsedMs / slot.durationMs;
        slot.brightness = slot.fade == Fade::k_in ? progress : 1 - progress;
        slot.animation->setBrightness(slot.brightness);
        m_owner.addVertexColours(*slot.animation, m_buffers);
    }
    return true;
}

void FColorAnimationSlots::collect()
{
    for (Slot& slot : m_slots) {
        if (!slot.animation || !slot.isDone())
            continue;
        m_baseDone |= slot.animation == m_base;
        slot.animation = nullptr;
        --m_activeCount;
    }
    if (m_baseDone && m_activeCount == 0) {
        m_buffers.clear();
        m_baseDone = false;
        m_owner.adoptColorAnimation(*std::exchange(m_base, nullptr));
        return;
    }
    m_owner.writeVertexColours(m_buffers);
}
