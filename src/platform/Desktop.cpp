#include "platform/Desktop.h"

#include <algorithm>

namespace platform {
namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// In lower case; empty when the address has none. In "example.org:8080" the colon starts a port.
std::string schemeOf(std::string_view address)
{
    const std::size_t colon = address.find_first_of(":/?#");
    if (colon == address.npos || address[colon] != ':' || (colon + 1 < address.size() && isDigit(address[colon + 1])))
        return {};
    std::string scheme(address.substr(0, colon));
    std::ranges::transform(scheme, scheme.begin(), [](char c) { return isLetter(c) ? c | 0x20 : c; });
    return scheme;
}

} // namespace

bool Desktop::openUrl(std::string_view address)
{
    const auto isControlOrSpace = [](unsigned char c) { return c <= ' ' || c == 0x7F; };
    if (address.empty() || !(isLetter(address[0]) || isDigit(address[0])) ||
        std::ranges::any_of(address, isControlOrSpace))
        return false;
    const std::string scheme = schemeOf(address);
    if (scheme.empty())
        return launchBrowser("http://" + std::string(address));
    const std::string_view rest = address.substr(scheme.size());
    return (scheme == "http" || scheme == "https") && rest.starts_with("://") &&
           launchBrowser(scheme + std::string(rest));
}

} // namespace platform
