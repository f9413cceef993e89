/*
 * Names the fields of the session messages for reading and writing, and renders account summaries
 * as text. The strings in the `Describe` methods are the names the data goes by, so changing one
 * changes the format.
 */
#include "game/backend/SessionModels.h"

#include "core/text/Text.h"

namespace pitfold {

std::string UserMetaState::DeviceInfo::ToString() const {
    return fmt::format("DeviceId: {}, DeviceOs: {}, DeviceModel: {}, LastUsed: {}, GameVersion: {}, "
                       "LastStateClientRevision: {}",
                       DeviceId, DeviceOs, DeviceModel, LastUsed.ToString(), GameVersion, LastStateClientRevision);
}

void UserMetaState::DeviceInfo::Describe(Fields& fields) {
    fields("DeviceId", DeviceId);
    fields("DeviceOs", DeviceOs);
    fields("DeviceModel", DeviceModel);
    fields("LastUsed", LastUsed);
    fields("GameVersion", GameVersion);
    fields("LastStateClientRevision", LastStateClientRevision);
}

// Brings `LastUsed` to UTC. A local 10:00 in a zone two hours ahead becomes 08:00, while a time of
// any other kind keeps its digits and is only marked as UTC.
void UserMetaState::DeviceInfo::OnAfterRead() {
    const bool isLocal = LastUsed.Kind() == DateTimeKind::Local;
    LastUsed = isLocal ? LastUsed.ToUniversalTime() : LastUsed.WithKind(DateTimeKind::Utc);
}

std::optional<UserMetaState::DeviceInfo> UserMetaState::GetLastUsedDevice() const {
    // With no devices `max_element` would give the end, which must not be dereferenced.
    if (Devices.empty()) return std::nullopt;
    // Of equal revisions the first wins: 3, 7, 7 gives the second device.
    return *std::ranges::max_element(Devices, {}, &DeviceInfo::LastStateClientRevision);
}

std::string UserMetaState::ToString() const {
    return fmt::format("Name: {}, Coins: {}, Level: {}, Devices: {}", Name, Coins, Level, Text::Join("\n", Devices));
}

void LoginRequest::Describe(Fields& fields) {
    fields("UserId", UserId);
    fields("DeviceId", DeviceId);
    fields("DeviceOs", DeviceOs);
    fields("DeviceModel", DeviceModel);
    fields("GameVersion", GameVersion);
}

void UserMetaState::Describe(Fields& fields) {
    fields("Name", Name);
    fields("Coins", Coins);
    fields("Level", Level);
    fields("Devices", Devices);
}

void LoginResponse::Describe(Fields& fields) {
    fields("SessionEpoch", SessionEpoch);
    fields("UserMetaState", UserMetaState);
}

void DeleteAccountRequest::Describe(Fields& fields) {
    fields("UserId", UserId);
    fields("DeviceId", DeviceId);
    fields("SessionEpoch", SessionEpoch);
}

} // namespace pitfold
