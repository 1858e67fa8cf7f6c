#pragma once

#include "platform/TcpConnection.h"

#include <cstdint>
#include <string>

using FSocketError = platform::SocketError;

/// An IPv4 address and port, with the outcome of looking its host up.
class FSocketAddress {
public:
    FSocketAddress() = default;
    /// Looks the host up at once: a dotted address stands as it is (but not the all-zero or all-ones one).
    FSocketAddress(const std::string& host, std::uint16_t port) { resolve(host, port); }
    /// What the system said a socket is bound or connected to.
    explicit FSocketAddress(platform::Ipv4Endpoint endpoint) : m_valid(true), m_endpoint(endpoint) {}

    void resolve(const std::string& host, std::uint16_t port);

    bool isValid() const { return m_valid; }
    platform::Ipv4Endpoint endpoint() const { return m_endpoint; }
    /// `k_none` until a look-up fails.
    FSocketError error() const { return m_error; }

private:
    bool m_valid = false;
    platform::Ipv4Endpoint m_endpoint;
    FSocketError m_error = FSocketError::k_none;
};
