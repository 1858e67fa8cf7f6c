#include "game/app/VLVOOnlineUserInterface.h"

#include "bindings/Bank061Binding.h"
#include "framework/core/FContext.h"
#include "framework/core/FString.h"
#include "framework/graphics/FGraphModule.h"
#include "framework/media/FCursor.h"
#include "framework/ui/FInputModule.h"
#include "framework/ui/screen/FScreen.h"
#include "framework/ui/screen/FScreenModule.h"
#include "game/model/GameLog.h"

namespace {

constexpr int k_mouse = 0;
constexpr int k_hubDelayMs = 2000;

} // namespace

VLVOOnlineUserInterface::VLVOOnlineUserInterface(std::optional<ScreenId> firstScreen)
    : m_firstScreen(firstScreen), m_model(service<FRandom>(), m_settings.playCounts)
{
    provide(*this);
    // Before the window opens, so that it opens in full screen rather than changing to it.
    m_settings = m_files.readSettings();
    setFullScreen(m_settings.fullScreen);
}

void VLVOOnlineUserInterface::onStart()
{
    m_startTime = context().now();
    m_sound.emplace();
    m_cursors.fill(getDefaultCursor(k_mouse));
    addCountdownTimer(m_hubCountdown);
    postJob([this] { applyVolumes(); });
    if (m_firstScreen)
        showScreen(*m_firstScreen);
}

void VLVOOnlineUserInterface::onStop()
{
    m_sound->stopAllSounds();
    m_sound->crowd().hush();
    m_loadingLook.reset();
}

void VLVOOnlineUserInterface::applyVolumes()
{
    setMusicVolume(m_settings.musicVolume);
    setVoiceVolume(m_settings.voiceVolume);
    setEffectsVolume(m_settings.sfxVolume);
}

void VLVOOnlineUserInterface::loadStep(LoadStep step)
{
    switch (step) {
    case k_loadModel:
        m_flags.firstRun = !m_files.verifySave();
        m_onlineParams = OnlineParams::load();
        return;
    case k_loadProducts: return m_model.products().loadProducts();
    case k_loadScripts:
        m_model.setCast(CastFiles::load());
        return m_model.products().loadScripts(FMessageTable::language());
    case k_loadPricingGames: return loadPricingGames();
    case k_loadProfiles:
        m_model.roster() = m_files.readRoster();
        m_flags.firstRun = m_model.roster().profiles().empty();
        return;
    case k_loadHub:
        gameLog.write("Loaded {} products and {} profiles", m_model.products().productCount(),
                      m_model.roster().profiles().size());
        m_pendingScreen = k_screenHub;
        m_flags.loadingBusy = false;
        m_hubLoaded = true;
        getScreen(k_screenHub);
        return;
    case k_loadSounds: return loadSounds();
    case k_loadCursors:
        loadCursors();
        // Only a loading that built the hub leads to it: a game that was started elsewhere loads without it.
        if (std::exchange(m_hubLoaded, false))
            m_hubCountdown.start(k_hubDelayMs, [this] { showScreen(k_screenHub); });
        return;
    }
}

void VLVOOnlineUserInterface::loadPricingGames()
{
    std::vector<ScreenId> games;
    for (int game = k_screenKestrel; game <= k_screenWhimbrel; ++game)
        if (service<FScreenModule>().factory().hasScreen(game))
            games.push_back(static_cast<ScreenId>(game));
    m_model.setPricingGames(std::move(games));
}

void VLVOOnlineUserInterface::loadSounds()
{
    const Bank061Binding bank;
    m_sound->crowd().setLoops({bank.m_murmurs, bank.m_cheersLoop, bank.m_applauseLoop});
    m_sound->setTickEffect(bank.m_tickEffect);
}

void VLVOOnlineUserInterface::loadCursors()
{
    const Bank061Binding bank;
    auto type = static_cast<std::size_t>(CursorType::k_pointer);
    for (const auto& picture : {bank.m_arrowCursor, bank.m_carryCursor, bank.m_handCursor})
        m_cursors[type++] = FCursor::createFromImage(picture);
    restoreDefaultCursor();
}

void VLVOOnlineUserInterface::goToScreen(ScreenId screen)
{
    m_pendingScreen = screen;
    m_flags.loadingDone = m_flags.menuOpen = m_flags.popupsReplaying = m_flags.lineSkippable = false;
    m_sound->leaveScreen();
    setPauseCount(m_suspended ? 1 : 0);
    service<FGraphModule>().releaseCursorClip();
    showScreen(k_screenLoading);
}

void VLVOOnlineUserInterface::setMusicVolume(int volume)
{
    m_sound->setMusicVolume(m_settings.musicVolume = volume);
}

void VLVOOnlineUserInterface::setVoiceVolume(int volume)
{
    m_sound->setVoiceVolume(m_settings.voiceVolume = volume);
}

void VLVOOnlineUserInterface::setEffectsVolume(int volume)
{
    m_sound->setEffectsVolume(m_settings.sfxVolume = volume);
    soundRing().setVolume(volume / 2);
}

void VLVOOnlineUserInterface::setFullScreen(bool fullScreen)
{
    m_settings.fullScreen = fullScreen;
    service<FGraphModule>().setWindowMode(fullScreen ? k_modeFullScreen : k_modeWindowed);
}

int VLVOOnlineUserInterface::setPaused(bool paused)
{
    // A screen that ends one pause too many must not end that of the minimised window.
    setPauseCount(std::max(m_pauseCount + (paused ? 1 : -1), m_suspended ? 1 : 0));
    gameLog.write("Pause Count: {}", m_pauseCount);
    return m_pauseCount;
}

void VLVOOnlineUserInterface::setPauseCount(int count)
{
    const bool wasPaused = isPaused();
    m_pauseCount = count;
    if (isPaused() == wasPaused)
        return;
    setTimersPaused(isPaused());
    m_sound->setPaused(isPaused());
}

void VLVOOnlineUserInterface::setSuspended(bool suspended)
{
    if (std::exchange(m_suspended, suspended) != suspended)
        setPaused(suspended);
}

void VLVOOnlineUserInterface::requestScreenUpdate()
{
    gameLog.write("Request update");
    m_flags.updateRequested = true;
}

void VLVOOnlineUserInterface::changeCursor(CursorType type)
{
    m_cursorType = type;
    auto& input = service<FInputModule>();
    input.refreshPointer();
    input.setCursorShown(k_mouse, type != CursorType::k_hidden);
    setCursor(cursor(type));
}

void VLVOOnlineUserInterface::setCursor(const FHandle<FCursor>& cursor)
{
    setDefaultCursor(k_mouse, cursor);
    showCursor(k_mouse, cursor);
}

void VLVOOnlineUserInterface::onActivate(bool active)
{
    FApplication::onActivate(active);
    if (!active)
        m_adLog.openDeferredUrls();
}

void VLVOOnlineUserInterface::onSuspend()
{
    setSuspended(true);
    FApplication::onSuspend();
}

void VLVOOnlineUserInterface::onResume()
{
    setSuspended(false);
    FApplication::onResume();
}

void VLVOOnlineUserInterface::onQuit()
{
    m_files.setLeaving();
    if (FScreen* screen = currentScreen())
        screen->onQuit();
    saveProfile();
    saveParams();
    m_adLog.openDeferredUrls();
    FApplication::onQuit();
}

VLVOOnlineUserInterface& getApplication()
{
    return service<VLVOOnlineUserInterface>();
}

std::wstring formatAmount(int amount, Currency currency)
{
    return formatAmount(FMessageTable::language(), amount, currency);
}

std::wstring formatPrice(float price)
{
    return formatPrice(FMessageTable::language(), price);
}

std::wstring getVersion()
{
    return FString::fromUtf8(VALUVIO_VERSION);
}
