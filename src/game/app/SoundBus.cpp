#include "game/app/SoundBus.h"

#include "framework/audio/FSoundModule.h"

SoundBus::SoundBus() : SoundBus(service<FSoundModule>().createChannel()) {}

SoundBus::SoundBus(FHandle<FSoundChannel> output)
    : m_group(service<FSoundModule>().createGroup()), m_output(std::move(output))
{
    m_output->setTrackSample(m_group);
}

SoundBus SoundBus::within(const SoundBus& parent)
{
    return SoundBus(parent.createChannel());
}

FHandle<FSoundChannel> SoundBus::createChannel() const
{
    return service<FSoundModule>().createChannelInGroup(m_group);
}
