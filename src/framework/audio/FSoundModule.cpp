#include "framework/audio/FSoundModule.h"

#include "framework/audio/FAudioGWSampleModule.h"
#include "framework/audio/FAudioOutput.h"
#include "framework/audio/FAudioSpeexModule.h"
#include "framework/audio/FAudioVorbisModule.h"
#include "framework/audio/FMixLock.h"
#include "framework/audio/FVolumeControl.h"
#include "framework/core/FContext.h"

FSoundModule::FSoundModule()
    : FThreadedModule(ModuleLevel::k_sound, FVolumeControl::k_passMs), m_lock(makeHandle<FMixLock>())
{
    provide(*this);
}

FSoundModule::~FSoundModule() = default;

FHandle<FSoundChannel> FSoundModule::createChannel()
{
    return createChannelInGroup(m_lock->masterGroup());
}

FHandle<FSoundChannel> FSoundModule::createChannelInGroup(FHandle<FAudioGroup> group)
{
    return makeHandle<FSoundChannel>(m_lock, std::move(group));
}

void FSoundModule::removeGroupEntry(const FHandle<FAudioGroup>& group, const FHandle<FAudioGroupEntry>& entry)
{
    const std::lock_guard guard(*m_lock);
    group->removeEntry(entry);
}

FHandle<FAudioGroup> FSoundModule::createGroup()
{
    return makeHandle<FAudioGroup>();
}

int FSoundModule::outputMilliseconds()
{
    return FAudioOutput::k_queuedMs;
}

void FSoundModule::addChannelEntry(const void* key, const FHandle<FSoundChannel>& channel)
{
    const std::lock_guard guard(*m_lock);
    m_channels.try_emplace(key, channel);
}

void FSoundModule::removeChannelEntry(const void* key)
{
    const std::lock_guard guard(*m_lock);
    m_channels.erase(key);
}

void FSoundModule::clearChannelEntries()
{
    const std::lock_guard guard(*m_lock);
    m_channels.clear();
}

void FSoundModule::startHook()
{
    const platform::Platform& machine = context().platform();
    m_output = std::make_unique<FAudioOutput>(*m_lock, *machine.sound, *machine.clock);
    requestUpdate();
}

void FSoundModule::stopHook()
{
    m_output.reset();
}

void FSoundModule::update(int /*elapsedMs*/)
{
    m_output->refill();
    requestUpdate();
}

void addSoundModules(FContext& context)
{
    context.addModule<FAudioGWSampleModule>();
    context.addModule<FSoundModule>();
    context.addModule<FAudioVorbisModule>();
    context.addModule<FAudioSpeexModule>();
}
