/*
 * Adds the account's device count and linked sign-ins to the help desk's details. A static object
 * registers the function during static initialisation, so nothing has to call this code by name.
 */
#include "core/text/Text.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "game/startup/login/providers/AuthProviderLoginService.h"
#include "game/startup/session/SessionService.h"
#include "game/ui/settings/SupportMetadata.h"

namespace pitfold {
namespace {

void AddAccount(Json& details) {
    const Ref<SessionService> session = SessionService::Instance;
    details.Set("Device Count", session && session->HasSession()
                                    ? std::to_string(session->SessionInitResult->MetaState.Devices.size())
                                    : "N/A");

    // The cast gives null when the identity login is in use. Then, as with no login attempt or no
    // payload in its result, the linked accounts entry is left out altogether, whereas the device
    // count falls back to "N/A".
    const auto login = std::dynamic_pointer_cast<AuthProviderLoginService>(ILoginService::Default);
    const std::shared_ptr<LoginAttemptResult> attempt = login ? login->LastLoginResult() : nullptr;
    if (!attempt || !attempt->Result.InfoResultPayload) return;
    std::vector<std::string> linked;
    for (const auto& provider : login->AuthProviders())
        if (provider->IsAlreadyLinked(attempt->Credentials())) linked.push_back(provider->Name());
    details.Set("Linked Accounts", Text::Join(", ", linked));
}

/// The help desk hears of the account's devices and sign-ins from here, where they are known.
const struct AccountMetadata {
    AccountMetadata() { AddAccountMetadataWith(&AddAccount); }
} accountMetadata;

} // namespace
} // namespace pitfold
