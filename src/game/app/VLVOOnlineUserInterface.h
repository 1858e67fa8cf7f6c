#pragma once

#include "framework/ui/FApplication.h"
#include "framework/ui/FText.h"
#include "game/app/GameSound.h"
#include "game/app/PlayerFiles.h"
#include "game/app/Portal.h"
#include "game/model/Money.h"
#include "game/model/Texts.h"
#include "game/model/VLVOModel.h"

enum class CursorType {
    k_hidden,
    k_pointer,
    k_grab, ///< While something is carried.
    k_hand, ///< Over what can be clicked.
    k_system,
};

/// The game's application object: what outlives the screens. Used under the scene lock, or while a screen is built.
class VLVOOnlineUserInterface final : public FApplication {
public:
    enum LoadStep {
        k_loadModel,
        k_loadProducts,
        k_loadScripts,
        k_loadPricingGames,
        k_loadProfiles,
        k_loadHub,
        k_loadSounds,
        k_loadCursors, ///< When the hub was loaded, it follows two seconds later.
    };

    /// What the screens tell one another.
    struct Flags {
        bool firstRun = true; ///< No contestant has been made yet.
        bool loadingBusy = true;
        bool loadingDone = false;
        bool seasonOver = false;
        bool menuOpen = false;
        bool popupsReplaying = false;
        bool updateRequested = false;
        bool lineSkippable = false;
    };

    /// Without a first screen nothing is shown or loaded until someone asks.
    explicit VLVOOnlineUserInterface(std::optional<ScreenId> firstScreen);

    /// The splash screen runs these, in order. Any may be run again.
    void loadStep(LoadStep step);

    /// Leaves the current screen, by way of the loading screen.
    void goToScreen(ScreenId screen);
    ScreenId pendingScreen() const { return m_pendingScreen; }
    /// What the loading screen keeps between its visits, held until the application stops.
    bool hasLoadingLook() const { return m_loadingLook != nullptr; }
    void keepLoadingLook(std::shared_ptr<const void> look) { m_loadingLook = std::move(look); }

    VLVOModel& model() { return m_model; }
    GameSound& sound() { return *m_sound; }
    Crowd& crowd() { return m_sound->crowd(); }
    Flags& flags() { return m_flags; }
    const OnlineParams& onlineParams() const { return m_onlineParams; }
    AdLog& adLog() { return m_adLog; }
    /// When the application started, by the context's clock.
    std::int64_t startTime() const { return m_startTime; }

    GameSettings& settings() { return m_settings; }
    /// These change the setting and act on it.
    void setMusicVolume(int volume);
    void setVoiceVolume(int volume);
    void setEffectsVolume(int volume);
    void setFullScreen(bool fullScreen);
    void saveParams() { m_files.write(m_settings); }
    void saveProfile() { m_files.write(m_model.roster()); }

    /// Pauses are counted, and end with the screen that asked for them. Returns the count.
    int setPaused(bool paused);
    /// A pause of its own, for as long as the window is minimised.
    void setSuspended(bool suspended);
    /// Paused by a screen or by the minimised window: the one test that holds a game's clocks and presses.
    bool isPaused() const { return m_pauseCount > 0; }
    /// Has the game screen look at what has changed, in its next update.
    void requestScreenUpdate();

    /// The cursor shown wherever no widget asks for another.
    void changeCursor(CursorType type);
    void setCursor(const FHandle<FCursor>& cursor);
    void restoreDefaultCursor() { changeCursor(CursorType::k_pointer); }
    CursorType cursorType() const { return m_cursorType; }
    const FHandle<FCursor>& cursor(CursorType type) const { return m_cursors.at(static_cast<std::size_t>(type)); }

    Language numberFormat() const { return FMessageTable::language(); }
    void setPlaceholder(std::wstring placeholder, std::wstring value)
    {
        m_placeholders.set(std::move(placeholder), std::move(value));
    }
    FText expandPlaceholders(const FText& text) const { return makeText(m_placeholders.expand(textOf(text))); }

private:
    void onStart() override;
    void onStop() override;
    void onUpdate(int elapsedMs) override { m_sound->update(elapsedMs); }
    void onActivate(bool active) override;
    void onSuspend() override;
    void onResume() override;
    void onQuit() override;

    void applyVolumes();
    void loadPricingGames();
    void loadSounds();
    void loadCursors();
    void setPauseCount(int count);

    std::optional<ScreenId> m_firstScreen;
    PlayerFiles m_files;
    GameSettings m_settings;
    VLVOModel m_model;
    std::optional<GameSound> m_sound; ///< Needs the sound module to have started.
    OnlineParams m_onlineParams;
    AdLog m_adLog;
    Placeholders m_placeholders;
    Flags m_flags;

    std::int64_t m_startTime = 0;
    ScreenId m_pendingScreen = k_screenHub;
    std::shared_ptr<const void> m_loadingLook;
    CountdownTimer m_hubCountdown;
    bool m_hubLoaded = false;
    int m_pauseCount = 0;
    bool m_suspended = false;
    std::array<FHandle<FCursor>, 5> m_cursors;
    CursorType m_cursorType = CursorType::k_system;
};

VLVOOnlineUserInterface& getApplication();

/// In the application's number format.
std::wstring formatAmount(int amount, Currency currency = Currency::k_shown);
std::wstring formatPrice(float price);

std::wstring getVersion();
