#include "framework/ui/effects/FEffectGroup.h"

void FEffectGroup::addEffect(const FWatched<FEffect>& member)
{
    callOnOwnerThread([=, this] { m_members.push_back(member); });
}

void FEffectGroup::clear()
{
    callOnOwnerThread([this] { m_members.clear(); });
}

void FEffectGroup::step(int elapsedMs)
{
    const auto runs = [](const FWatched<FEffect>& member) { return member && member->isRunning(); };
    if (std::none_of(m_members.begin(), m_members.end(), runs))
        return doFinish();
    forEachMember([=](FEffect& member) { member.advance(elapsedMs); });
}

void FEffectGroup::doStart()
{
    forEachMember(&FEffect::start);
    FEffect::doStart();
}

void FEffectGroup::doStop()
{
    forEachMember(&FEffect::stop);
    FEffect::doStop();
}

void FEffectGroup::doFinish()
{
    // A member's listener may let go of the group, which then has nothing more to tell.
    const FLifeWatch group = lifeWatch();
    forEachMember(&FEffect::finish);
    if (group.isAlive())
        FEffect::doFinish();
}

void FEffectGroup::forEachMember(const std::function<void(FEffect&)>& call) const
{
    // A member's listener may change the list.
    for (const FWatched<FEffect>& member : std::vector(m_members)) {
        if (member)
            call(*member);
    }
}
