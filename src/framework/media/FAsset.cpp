#include "framework/media/FAsset.h"

#include "framework/core/FDebug.h"
#include "framework/media/FAssetLoader.h"
#include "framework/net/FMonitorModule.h"

FAsset::FAsset()
{
    if (auto* monitor = findService<FMonitorModule>())
        monitor->assetCreated(this);
}

FAsset::~FAsset()
{
    if (auto* monitor = findService<FMonitorModule>())
        monitor->assetDeleted(this);
}

void FAsset::setFile(FFileHandle file)
{
    setSource(std::move(file), {});
}

void FAsset::setData(FStreamHandle stream)
{
    const std::lock_guard lock(m_mutex);
    setSource({}, std::move(stream));
    loadUnlessDeferred();
}

void FAsset::attachFile(FFileHandle file)
{
    const std::lock_guard lock(m_mutex);
    setFile(std::move(file));
    loadUnlessDeferred();
}

void FAsset::attachNamedFile(std::string_view name)
{
    attachFile(service<FFileModule>().getFile(name));
}

void FAsset::setSource(FFileHandle file, FStreamHandle stream)
{
    const std::lock_guard lock(m_mutex);
    if (m_state == State::k_loaded)
        releaseData();
    m_file = std::move(file);
    m_data = std::move(stream);
    setState(State::k_empty);
    if (auto* monitor = findService<FMonitorModule>())
        monitor->assetNamed(this, name(), extension());
}

void FAsset::loadUnlessDeferred()
{
    setState(State::k_loading);
    if (!(m_flags & (k_loadOnUse | k_loadOnRequest)))
        ensureLoaded();
}

FFileHandle FAsset::file() const
{
    const std::lock_guard lock(m_mutex);
    return m_file;
}

std::string FAsset::name() const
{
    const std::lock_guard lock(m_mutex);
    return m_file ? m_file->name() : m_data ? m_data->name() : "";
}

std::string FAsset::extension() const
{
    return extensionOf(name());
}

FStreamHandle FAsset::data() const
{
    const std::lock_guard lock(m_mutex);
    return m_data;
}

void FAsset::setLoader(FAssetLoaderInterface* loader)
{
    const std::lock_guard lock(m_mutex);
    m_loader = loader;
}

void FAsset::ensureLoaded()
{
    if (m_state == State::k_loaded)
        return;
    const std::lock_guard lock(m_mutex);
    // A loader fills the asset through operations that themselves make sure it is loaded.
    if (m_state != State::k_loaded && !m_decoding && (m_file || m_data))
        load();
}

FAssetLoaderInterface* FAsset::loader()
{
    const std::lock_guard lock(m_mutex);
    if (!m_loader)
        m_loader = chooseLoader();
    return m_loader;
}

void FAsset::load()
{
    const FDebug::Subject subject(name());
    if (!loader())
        return;
    if (m_file)
        m_data = m_file->open();
    m_data->seek(0);

    setState(State::k_loading);
    m_decoding = true;
    try {
        m_loader->decode(*this);
    } catch (...) {
        m_decoding = false;
        releaseData();
        setState(State::k_empty);
        throw;
    }
    m_decoding = false;
    setState(State::k_loaded);
}

void FAsset::unload(bool force)
{
    const std::lock_guard lock(m_mutex);
    m_unloadPending = !force && m_users > 0;
    if (m_unloadPending || m_state != State::k_loaded || (!m_file && !m_data))
        return;
    setState(State::k_empty);
    releaseData();
    if (m_file)
        m_data = {};
}

void FAsset::addUser()
{
    const std::lock_guard lock(m_mutex);
    ++m_users;
}

void FAsset::removeUser()
{
    const std::lock_guard lock(m_mutex);
    m_users = std::max(m_users - 1, 0);
    if (m_users == 0 && m_unloadPending)
        unload();
}

void FAsset::acquireLoad()
{
    holdLoad();
    ensureLoaded();
}

void FAsset::holdLoad()
{
    const std::lock_guard lock(m_mutex);
    ++m_loads;
    m_unloadPending = false;
}

void FAsset::releaseLoad()
{
    const std::lock_guard lock(m_mutex);
    m_loads = std::max(m_loads - 1, 0);
    if (m_loads == 0)
        unload();
}

void FAsset::setState(State state)
{
    if (m_state.exchange(state) == state)
        return;
    if (auto* monitor = findService<FMonitorModule>())
        monitor->assetStateChanged(this, static_cast<int>(state));
}
