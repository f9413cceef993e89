/*
 * Builds test accounts and the store that holds them, and names their fields for Describe.
 */
#include "game/startup/identity/EditorAccountStore.h"

#include "core/text/Guid.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

// The token is the device's identifier, unlike the random one from Create. PlayerId stays unset in
// both.
EditorAccount EditorAccount::Default() {
    return {"Device", ApplicationInfo::DeviceUniqueIdentifier()};
}

EditorAccount EditorAccount::Create(std::string name) {
    return {std::move(name), Guid::NewGuid().ToString()};
}

void EditorAccount::Describe(Fields& fields) {
    fields("Name", Name);
    fields("Token", Token);
    fields("PlayerId", PlayerId);
}

EditorAccountStore EditorAccountStore::CreateDefault() {
    const EditorAccount account = EditorAccount::Default();
    // The active token is taken from the listed account, so the two match.
    return {{account}, account.Token};
}

void EditorAccountStore::Describe(Fields& fields) {
    fields("Accounts", Accounts);
    fields("ActiveAccountToken", ActiveAccountToken);
}

} // namespace pitfold
