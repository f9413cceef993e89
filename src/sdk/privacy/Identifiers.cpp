/*
 * Keeps the ids of the player and the install, and picks the one to report as the user id. Memory
 * state lives in a single `State`, created on first use, while the install id and the maker's id
 * persist in `Preferences`. Advertising and app-set ids pass through `IfConsented`, which reads
 * the consent flag and the id under one lock.
 */
#include "sdk/privacy/Identifiers.h"

#include "core/text/Guid.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"

namespace pitfold {
namespace {

constexpr const char* MakerIdKey = "nb_tarvo_id";
constexpr const char* InstallIdKey = "ta_install_id";

struct State {
    std::mutex mutex;
    std::string advertisingId = Identifiers::EmptyId;
    std::string appSetId = Identifiers::EmptyId;
    // Members initialize in this order, and `isFreshInstall` depends on it: it must see the stored
    // id before the constructor fills in a new one. It then stays true for the rest of the run.
    std::string installId = Preferences::GetString(InstallIdKey);
    bool isFreshInstall = installId.empty();
    bool hasTrackingConsent = false;
    bool overridesPlatformId = false;

    State() {
        if (!isFreshInstall) return;
        installId = Guid::NewGuid().ToString();
        Preferences::SetString(InstallIdKey, installId);
        Preferences::Save();
    }
};

State& Loaded() {
    // A static local is initialized once even when threads race, so only one install id is
    // generated.
    static State state;
    return state;
}

std::string IfConsented(std::string State::* id) {
    // Consent is checked at each read, so withdrawing it hides ids that were set earlier, and
    // granting it shows them again.
    State& state = Loaded();
    const std::lock_guard lock(state.mutex);
    return state.hasTrackingConsent ? state.*id : Identifiers::EmptyId;
}

bool OverridesPlatformId() {
    const std::lock_guard lock(Loaded().mutex);
    return Loaded().overridesPlatformId;
}

} // namespace

std::string Identifiers::Gaid() {
    return IfConsented(&State::advertisingId);
}
std::string Identifiers::Asid() {
    return IfConsented(&State::appSetId);
}
std::string Identifiers::Idfa() {
    return EmptyId;
}
std::string Identifiers::Idfv() {
    return EmptyId;
}
std::string Identifiers::TarvoGamesId() {
    return Preferences::GetString(MakerIdKey, InstallId());
}
std::string Identifiers::DeviceId() {
    return Device::UniqueId();
}
std::string Identifiers::InstallId() {
    // Needs no lock, because `installId` is written only while `State` is constructed.
    return Loaded().installId;
}
bool Identifiers::IsFreshInstall() {
    return Loaded().isFreshInstall;
}

std::string Identifiers::GetUserId() {
    if (OverridesPlatformId()) return TarvoGamesId();
    // The advertising id comes before the app-set id. Both count as missing when empty or
    // `EmptyId`, which is also what they give without consent, so the maker's id is the last
    // resort.
    for (const std::string& id : {Gaid(), Asid()})
        if (!id.empty() && id != EmptyId) return id;
    return TarvoGamesId();
}

void Identifiers::SetTarvoGamesId(const std::string& customId, bool overridePlatformId) {
    if (customId.empty()) throw std::invalid_argument("customId");
    Preferences::SetString(MakerIdKey, customId);
    Preferences::Save();
    // Locked only for the flag; the id itself goes to `Preferences`, from where `TarvoGamesId`
    // reads it each time.
    const std::lock_guard lock(Loaded().mutex);
    Loaded().overridesPlatformId = overridePlatformId;
}

void Identifiers::SetTrackingConsent(bool granted) {
    const std::lock_guard lock(Loaded().mutex);
    Loaded().hasTrackingConsent = granted;
}

void Identifiers::SetDeviceAdvertisingIds(std::string advertisingId, std::string appSetId) {
    const std::lock_guard lock(Loaded().mutex);
    Loaded().advertisingId = std::move(advertisingId);
    Loaded().appSetId = std::move(appSetId);
}

bool OnboardingSessionInfo::IsOnboardingSession() {
    // Evaluated once per process. The marker is set at the first call, so a fresh check later in
    // the same run would wrongly answer false.
    static const bool isFirstRun = [] {
        constexpr const char* markerKey = "nb_has_run_before";
        const bool hasRunBefore = Preferences::HasKey(markerKey);
        Preferences::SetInt(markerKey, 1);
        return !hasRunBefore;
    }();
    return isFirstRun;
}

} // namespace pitfold
