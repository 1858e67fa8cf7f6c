#include "framework/net/FNetworkModule.h"

/// Hands each event to the listener that the context provides at the time.
class FNetworkModule::Relay final : public FNetworkListener {
public:
    void onError(FHttpRequest& request, int code) override { tell(&FNetworkListener::onError, request, code); }
    void onRequestSent(FHttpRequest& request) override { tell(&FNetworkListener::onRequestSent, request); }
    void onResponseData(FHttpRequest& request, std::string_view body) override
    {
        tell(&FNetworkListener::onResponseData, request, body);
    }
    void onResponseStored(FHttpRequest& request, std::string_view name) override
    {
        tell(&FNetworkListener::onResponseStored, request, name);
    }
    void onPostSent(FHttpRequest& request) override { tell(&FNetworkListener::onPostSent, request); }
    void onCompleted(FHttpRequest& request) override { tell(&FNetworkListener::onCompleted, request); }

private:
    template <class Event, class... Arguments>
    static void tell(Event event, FHttpRequest& request, Arguments... arguments)
    {
        if (FNetworkListener* listener = findService<FNetworkListener>())
            (listener->*event)(request, arguments...);
    }
};

FNetworkModule::FNetworkModule()
    : FThreadedModule(ModuleLevel::k_network, k_noUpdate), m_relay(std::make_unique<Relay>())
{
    provide(*this);
}

FNetworkModule::~FNetworkModule()
{
    closeQueue();
    const std::lock_guard lock(m_mutex);
    for (const auto& [address, entry] : m_objects)
        std::visit(
            [](const auto& weak) {
                if (const auto object = weak.lock())
                    object->close();
            },
            entry);
}

template <class Object>
std::shared_ptr<Object> FNetworkModule::enter(std::shared_ptr<Object> object)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_objects, [](const auto& item) {
        return std::visit([](const auto& weak) { return weak.expired(); }, item.second);
    });
    m_objects.emplace(object.get(), std::weak_ptr<Object>(object));
    return object;
}

std::shared_ptr<FHttpRequest> FNetworkModule::createHttpRequest(FHttpRequest::Version version, std::uint16_t port,
                                                                FNetworkListener& listener)
{
    return enter(std::make_shared<FHttpRequest>(version, port, listener));
}

std::shared_ptr<FHttpRequest> FNetworkModule::createHttpRequest(FHttpRequest::Version version, std::uint16_t port)
{
    return createHttpRequest(version, port, *m_relay);
}

std::shared_ptr<FSmartSocket> FNetworkModule::createSmartSocket()
{
    return enter(std::make_shared<FSmartSocket>());
}

std::shared_ptr<FRawSocket> FNetworkModule::createRawSocket()
{
    return enter(std::make_shared<FRawSocket>());
}

void FNetworkModule::forget(const void* object)
{
    const std::lock_guard lock(m_mutex);
    m_objects.erase(object);
}

void FNetworkModule::postGet(std::shared_ptr<FHttpRequest> request, std::string host, std::string path)
{
    postJob([request = std::move(request), host = std::move(host), path = std::move(path)] {
        request->exchange(host, path);
    });
}

void FNetworkModule::postForget(std::shared_ptr<void> object)
{
    postJob([this, object = std::move(object)] { forget(object.get()); });
}
