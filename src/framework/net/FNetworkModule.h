#pragma once

#include "framework/core/FThreadedModule.h"
#include "framework/net/FHttpRequest.h"
#include "framework/net/FRawSocket.h"
#include "framework/net/FSmartSocket.h"

#include <map>
#include <memory>
#include <mutex>
#include <variant>

/// The network service: makes requests and sockets, and runs the GETs, one at a time and in order, on its own
/// thread. It keeps none of them alive: the handles are the clients'. Whatever is still open when it goes is closed.
class FNetworkModule final : public FThreadedModule {
public:
    FNetworkModule();
    ~FNetworkModule() override;

    /// The listener must outlive the request's last exchange.
    std::shared_ptr<FHttpRequest> createHttpRequest(FHttpRequest::Version version, std::uint16_t port,
                                                    FNetworkListener& listener);
    /// Its events go to the listener that the context provides, the application's, as each event comes; they are
    /// dropped while there is none.
    std::shared_ptr<FHttpRequest> createHttpRequest(FHttpRequest::Version version, std::uint16_t port);
    std::shared_ptr<FSmartSocket> createSmartSocket();
    std::shared_ptr<FRawSocket> createRawSocket();

    /// Forgets the object and drops the caller's handle; a GET still running keeps its request until its last event.
    template <class Object>
    void release(std::shared_ptr<Object>& object)
    {
        forget(object.get());
        object.reset();
    }

    /// The job holds the request until the exchange has ended.
    void postGet(std::shared_ptr<FHttpRequest> request, std::string host, std::string path);
    /// Forgets the object on the network thread, holding it until then.
    void postForget(std::shared_ptr<void> object);

private:
    class Relay;
    using Entry = std::variant<std::weak_ptr<FHttpRequest>, std::weak_ptr<FSmartSocket>, std::weak_ptr<FRawSocket>>;

    template <class Object>
    std::shared_ptr<Object> enter(std::shared_ptr<Object> object);
    void forget(const void* object);

    mutable std::mutex m_mutex;
    std::map<const void*, Entry> m_objects;
    std::unique_ptr<Relay> m_relay;
};
