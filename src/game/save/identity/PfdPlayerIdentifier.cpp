/*
 * Passes a player id on to everyone who needs it: the change event is raised first, then the SDK
 * gets the id, then a coroutine waits for Firebase before it tells analytics and crash reporting.
 * An empty id ends the call with a warning before any of this.
 */
#include "game/save/identity/PfdPlayerIdentifier.h"

#include "core/Log.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/MobileAnalytics.h"
#include "sdk/privacy/Identifiers.h"
#include "sdk/support/FirebaseBridge.h"

namespace pitfold {
namespace {

void SetAdvertisementIdsOnCrashlytics() {
    CrashReporter::SetCustomKey("Tarvo Games ID", Identifiers::GetUserId());
    CrashReporter::SetCustomKey("GAID", Identifiers::Gaid());
    CrashReporter::SetCustomKey("ASID", Identifiers::Asid());
}

// The id is taken by value because the caller does not await this: its own reference may be gone
// by the time the wait ends.
Task<> SetIdForFirebaseAsync(std::string playerId) {
    co_await FirebaseBridge::TryInitializeAsync();
    MobileAnalytics::SetUserId(playerId);
    CrashReporter::SetUserId(playerId);
    SetAdvertisementIdsOnCrashlytics();
}

} // namespace

void PfdPlayerIdentifier::SetPlayerIdentifier(const std::string& playerIdentifier) {
    if (playerIdentifier.empty())
        return Log::Warning("Player identifier is empty, call it again with a valid player identifier.");
    PlayerIdentifierChanged.Raise(playerIdentifier);
    Identifiers::SetTarvoGamesId(playerIdentifier, true);
    SetIdForFirebaseAsync(playerIdentifier);
}

} // namespace pitfold
