#pragma once

/// The platform-preference keys of the identity and of account transfer.
namespace pitfold::IdentityConstants {

inline constexpr const char* LoginTokenKey = "activeLoginToken";
inline constexpr const char* PlayerIdKey = "playerId";
inline constexpr const char* AccountInfoKey = "accountInfo";
inline constexpr const char* DeviceIdKey = "activeDeviceId";
inline constexpr const char* DonorDeviceKey = "isDonor";
inline constexpr const char* LastActiveDeviceIdKey = "lastActiveDeviceId";

} // namespace pitfold::IdentityConstants
