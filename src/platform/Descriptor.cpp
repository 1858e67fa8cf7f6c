#include "platform/Descriptor.h"

#include <poll.h>
#include <unistd.h>

namespace platform {
namespace {

bool waitFor(int descriptor, short events, int milliseconds)
{
    pollfd request{descriptor, events, 0};
    return poll(&request, 1, milliseconds) > 0;
}

} // namespace

Descriptor::~Descriptor()
{
    if (*this)
        close(m_value);
}

bool Descriptor::waitReadable(int milliseconds) const
{
    return waitFor(m_value, POLLIN, milliseconds);
}

bool Descriptor::waitWritable(int milliseconds) const
{
    return waitFor(m_value, POLLOUT, milliseconds);
}

} // namespace platform
