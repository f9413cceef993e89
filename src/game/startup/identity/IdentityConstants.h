#pragma once

#include <string_view>

/// The platform-preference keys of the identity and of account transfer.
namespace pitfold::IdentityConstants {

inline constexpr const char* LoginTokenKey = "activeLoginToken";
inline constexpr const char* PlayerIdKey = "playerId";
inline constexpr const char* AccountInfoKey = "accountInfo";
inline constexpr const char* DeviceIdKey = "activeDeviceId";
inline constexpr const char* DonorDeviceKey = "isDonor";
inline constexpr const char* LastActiveDeviceIdKey = "lastActiveDeviceId";

/// Tokens and player ids are short runs of visible characters, whichever version or service made them.
inline constexpr size_t MaxCredentialLength = 128;

/// Whether a stored token or player id could be one: a damaged file gives empty, binary or endless ones.
constexpr bool IsPlausibleCredential(std::string_view text) {
    if (text.empty() || text.size() > MaxCredentialLength) return false;
    for (const char c : text)
        if (c <= ' ' || c > '~') return false;
    return true;
}

} // namespace pitfold::IdentityConstants
