#include "framework/net/FSocketAddress.h"

void FSocketAddress::resolve(const std::string& host, std::uint16_t port)
{
    m_valid = false;
    if (host.empty())
        return;
    const auto address = platform::resolveIpv4(host, m_error);
    if (!address)
        return;
    m_endpoint = {*address, port};
    m_valid = true;
}
