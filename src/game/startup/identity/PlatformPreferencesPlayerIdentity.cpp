/*
 * Maps the player's identity onto three local preference keys. Token and player id go to the
 * preferences at each call, while the account summary is parsed once and then answered from
 * `_accountInfo`.
 */
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"

#include "core/Log.h"
#include "core/text/Guid.h"
#include "game/startup/identity/IdentityConstants.h"
#include "sdk/foundation/IPlatformPreferences.h"

namespace pitfold {

using namespace IdentityConstants;

PlatformPreferencesPlayerIdentity::PlatformPreferencesPlayerIdentity(
    std::shared_ptr<IPlatformPreferences> platformPreferences)
    : _platformPreferences(std::move(platformPreferences)) {}

std::string PlatformPreferencesPlayerIdentity::GetToken() const {
    return _platformPreferences->GetLocal(LoginTokenKey).value_or("");
}

void PlatformPreferencesPlayerIdentity::SetToken(const std::string& loginToken) {
    _platformPreferences->SetLocal(LoginTokenKey, loginToken);
}

std::string PlatformPreferencesPlayerIdentity::GetPlayerId() const {
    return _platformPreferences->GetLocal(PlayerIdKey).value_or("");
}

void PlatformPreferencesPlayerIdentity::SetPlayerId(const std::string& id) {
    _platformPreferences->SetLocal(PlayerIdKey, id);
}

// The reference points into the cache, so a later SetAccountInfo or CreateNewIdentity changes what
// the caller sees.
const AccountInfo& PlatformPreferencesPlayerIdentity::GetAccountInfo() const {
    if (!_accountInfo)
        _accountInfo = AccountInfo::FromJson(_platformPreferences->GetLocal(AccountInfoKey).value_or(""));
    return *_accountInfo;
}

void PlatformPreferencesPlayerIdentity::SetAccountInfo(std::optional<std::string> playerName, int level, int coins) {
    // Cache and preference are updated together; with only the preference written, GetAccountInfo
    // would go on giving the old summary.
    _accountInfo = AccountInfo{std::move(playerName), level, coins};
    _platformPreferences->SetLocal(AccountInfoKey, _accountInfo->ToJson());
}

void PlatformPreferencesPlayerIdentity::CreateNewIdentity() {
    SetToken(Guid::NewGuid().ToString());
    // The old player id does not belong to the new token, so it is emptied along with the summary.
    SetPlayerId("");
    _accountInfo = AccountInfo::Default;
    _platformPreferences->SetLocal(AccountInfoKey, "");
    Log::Info("[PlayerIdentity]: Created new identity: {}", ToString());
}

std::string PlatformPreferencesPlayerIdentity::ToString() const {
    // The token is masked because this text goes to the log; only whether there is one can be
    // seen.
    return fmt::format("[PlayerIdentity: Token={}, PlayerId={}, AccountInfo={}]", HasIdentity() ? "********" : "",
                       GetPlayerId(), GetAccountInfo().ToString());
}

} // namespace pitfold
