#pragma once

#include "framework/core/FModule.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Once a start, at most once a week, asks the update server whether a newer version of the game is out, and if
/// one is, opens its installer's address in the browser and quits. It runs before the window is made.
///
/// Nothing is asked or sent unless the preferences name the installation's target, the server and the two texts
/// that prove the request comes from the game. The user may check always, never, or be asked each time.
class FUpdateCheckModule final : public FModule {
public:
    static constexpr std::uint16_t k_port = 80;
    static constexpr std::int64_t k_weekSeconds = 7 * 24 * 60 * 60;
    static constexpr std::size_t k_maxReplySize = 64 * 1024;

    /// The names of the preferences that it reads, and of those it writes.
    static constexpr const char* k_target = "UpdateTarget";
    static constexpr const char* k_server = "UpdateServer";
    static constexpr const char* k_codeStart = "UpdateCodeStart";
    static constexpr const char* k_codeEnd = "UpdateCodeEnd";
    static constexpr const char* k_choice = "CheckForUpdate";
    static constexpr const char* k_lastCheck = "LastCheckForUpdate";

    /// The version as the game shows it, such as "1.0.4".
    explicit FUpdateCheckModule(std::string ownVersion, std::uint16_t port = k_port);

    void startStepTwo() override;

    /// Only the second and third numbers count; a version that has fewer, or holds anything but numbers and the dots
    /// between them, is never newer.
    static bool isNewer(std::string_view offered, std::string_view own);
    /// The address of the server's version check, up to and with the "?" that starts its query.
    static std::string buildCheckVersionUrl(std::string_view server);
    /// Forty lower-case hexadecimal digits.
    static std::string requestCode(std::string_view start, std::string_view game, std::string_view target,
                                   std::string_view end);

private:
    void checkForUpdate();

    std::string m_ownVersion;
    std::uint16_t m_port;
};
