#pragma once

#include "framework/core/FThreadedModule.h"
#include "framework/net/FHttpRequest.h"

#include <memory>
#include <mutex>
#include <vector>

/// The network service: makes the requests and runs their GETs, one at a time and in order, on its own thread.
/// It keeps no request alive; whatever is still open when it goes is closed.
class FNetworkModule final : public FThreadedModule {
public:
    FNetworkModule();
    ~FNetworkModule() override;

    /// The listener must outlive the request's last exchange.
    std::shared_ptr<FHttpRequest> createHttpRequest(FHttpRequest::Version version, std::uint16_t port,
                                                    FNetworkListener& listener);
    /// Drops the caller's handle; a GET still running keeps the request until its last event.
    void release(std::shared_ptr<FHttpRequest>& request);

    /// The job holds the request until the exchange has ended.
    void postGet(std::shared_ptr<FHttpRequest> request, std::string host, std::string path);

private:
    std::mutex m_mutex;
    std::vector<std::weak_ptr<FHttpRequest>> m_requests;
};
