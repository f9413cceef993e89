#pragma once

#include <string>

namespace pitfold {

/// The ids by which analytics, attribution and support know the player. They load on first use. Safe on any thread.
class Identifiers {
public:
    static constexpr const char* EmptyId = "00000000-0000-0000-0000-000000000000";

    /// Advertising and app-set ids: `EmptyId` without tracking consent, or where the device has none.
    static std::string Gaid();
    static std::string Asid();
    static std::string Idfa();
    static std::string Idfv();

    /// The maker's player id. Until the game sets one, it is the install id.
    static std::string TarvoGamesId();
    static std::string DeviceId();
    static std::string InstallId();
    static bool IsFreshInstall();
    /// The first valid id of the device; the maker's when there is none, or when that overrides them.
    static std::string GetUserId();

    /// An empty id throws `std::invalid_argument`.
    static void SetTarvoGamesId(const std::string& customId, bool overridePlatformId = false);
    static void SetTrackingConsent(bool granted);
    /// For a platform that has such ids.
    static void SetDeviceAdvertisingIds(std::string advertisingId, std::string appSetId);
};

class OnboardingSessionInfo {
public:
    /// True throughout the first run on this device.
    static bool IsOnboardingSession();
};

} // namespace pitfold
