#pragma once

#include "framework/ui/FWatched.h"
#include "framework/ui/effects/FEffect.h"

/// An effect that drives one widget. It does not keep the widget alive; without one it still runs out and finishes.
template <class Target>
class FTargetEffect : public FEffect {
public:
    explicit FTargetEffect(FWatched<Target> target = {}) : m_target(std::move(target)) {}

    Target* getTarget() const { return m_target.get(); }
    void setTarget(const FWatched<Target>& target)
    {
        callOnOwnerThread([=, this] { doSetTarget(target); });
    }

protected:
    virtual void doSetTarget(const FWatched<Target>& target) { m_target = target; }

private:
    FWatched<Target> m_target;
};
