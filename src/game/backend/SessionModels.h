#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

/// Opens a backend session, which ends the one before it.
struct LoginRequest {
    std::string UserId;
    std::string DeviceId;
    std::optional<std::string> DeviceOs;
    std::optional<std::string> DeviceModel;
    std::optional<std::string> GameVersion;

    void Describe(Fields& fields);
};

/// The backend's summary of an account.
struct UserMetaState {
    struct DeviceInfo {
        std::string DeviceId;
        std::string DeviceOs;
        std::string DeviceModel;
        DateTime LastUsed;
        std::string GameVersion;
        int64_t LastStateClientRevision = 0;

        std::string ToString() const;
        void Describe(Fields& fields);
        void OnAfterRead();
    };

    std::string Name;
    int Coins = 0;
    int Level = 0;
    std::vector<DeviceInfo> Devices;

    /// The first device with the greatest revision, whatever the dates.
    std::optional<DeviceInfo> GetLastUsedDevice() const;
    std::string ToString() const;
    void Describe(Fields& fields);
};

struct LoginResponse {
    int64_t SessionEpoch = 0;
    /// Empty when the backend sent none.
    pitfold::UserMetaState UserMetaState;

    void Describe(Fields& fields);
};

struct DeleteAccountRequest {
    std::string UserId;
    std::string DeviceId;
    int64_t SessionEpoch = 0;

    void Describe(Fields& fields);
};

} // namespace pitfold
