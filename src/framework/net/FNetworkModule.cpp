#include "framework/net/FNetworkModule.h"

FNetworkModule::FNetworkModule() : FThreadedModule(ModuleLevel::k_network, k_noUpdate)
{
    provide(*this);
}

FNetworkModule::~FNetworkModule()
{
    closeQueue();
    for (const auto& entry : m_requests)
        if (const auto request = entry.lock())
            request->close();
}

std::shared_ptr<FHttpRequest> FNetworkModule::createHttpRequest(FHttpRequest::Version version, std::uint16_t port,
                                                                FNetworkListener& listener)
{
    auto request = std::make_shared<FHttpRequest>(version, port, listener);
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_requests, [](const auto& entry) { return entry.expired(); });
    m_requests.push_back(request);
    return request;
}

void FNetworkModule::release(std::shared_ptr<FHttpRequest>& request)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_requests, [&request](const auto& entry) { return entry.lock() == request; });
    request.reset();
}

void FNetworkModule::postGet(std::shared_ptr<FHttpRequest> request, std::string host, std::string path)
{
    postJob([request = std::move(request), host = std::move(host), path = std::move(path)] {
        request->exchange(host, path);
    });
}
