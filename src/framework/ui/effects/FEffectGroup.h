#pragma once

#include "framework/ui/FWatched.h"
#include "framework/ui/effects/FEffect.h"

/// Starts, stops and finishes several effects as one, and finishes in the frame after the last has. Finishing
/// finishes every member, so their listeners are told a second time. It does not keep its members alive.
class FEffectGroup final : public FEffect {
public:
    /// A member may be tracked by a container as well; it still gets each frame's time only once.
    void addEffect(const FWatched<FEffect>& member);
    /// Leaves the members as they are.
    void clear();

private:
    void step(int elapsedMs) override;
    void doStart() override;
    void doStop() override;
    void doFinish() override;
    void doRewind() override { forEachMember(&FEffect::rewind); }

    void forEachMember(const std::function<void(FEffect&)>& call) const;

    std::vector<FWatched<FEffect>> m_members;
};
