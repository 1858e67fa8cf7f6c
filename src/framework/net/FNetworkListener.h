#pragma once

#include <string_view>

class FHttpRequest;
struct AvatarItem;

/// Hears how an exchange of a request goes, and what the online service sends. A GET's events come on the network
/// thread, a POST's on the caller's.
class FNetworkListener {
public:
    /// The connection could not be made, or the request not sent.
    static constexpr int k_notSent = 1000;
    /// The response was delivered, but its connection did not close cleanly.
    static constexpr int k_notClosed = 1001;
    /// No complete and well-formed response came in time.
    static constexpr int k_noResponse = 1002;

    virtual ~FNetworkListener() = default;

    /// One of the codes above, or the status of a response that is neither 100 nor 200.
    virtual void onError(FHttpRequest& /*request*/, int /*code*/) {}
    virtual void onRequestSent(FHttpRequest& /*request*/) {}
    /// The body, valid for the call only.
    virtual void onResponseData(FHttpRequest& /*request*/, std::string_view /*body*/) {}
    /// A body kept under a name; this client delivers every body through `onResponseData` instead.
    virtual void onResponseStored(FHttpRequest& /*request*/, std::string_view /*name*/) {}
    virtual void onPostSent(FHttpRequest& /*request*/) {}
    /// A GET ended with its response delivered and its connection closed.
    virtual void onCompleted(FHttpRequest& /*request*/) {}
    /// An item of the avatar shop, with the two values that the service sends with it. The item is valid for the
    /// call only.
    virtual void onAvatarItem(int /*first*/, int /*second*/, const AvatarItem& /*item*/) {}
};
