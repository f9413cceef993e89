#pragma once

#include <string>

namespace pitfold {

/// The steps that game code reports, besides those of the start-up pipeline.
namespace InitializationTelemetryStepData {
inline constexpr const char* StartAsync = "StartAsync";
inline constexpr const char* AfterServerLoading = "AfterServerLoading";
inline constexpr const char* InitHome = "InitHome";
inline constexpr const char* InitGame = "InitGame";
inline constexpr const char* OfflineLoading = "OfflineLoading";
inline constexpr const char* PlayfabLogin = "PlayfabLogin";
inline constexpr const char* AfterPlayfabLoginNewPlayer = "AfterPlayfabLogin_NewPlayer";
inline constexpr const char* AfterPlayfabLoginLoadExistingPlayer = "AfterPlayfabLogin_LoadExistingPlayer";
inline constexpr const char* AfterPlayfabLoginLoadExistingPlayerUpdateInventory =
    "AfterPlayfabLogin_LoadExistingPlayerUpdateInventory";
inline constexpr const char* Preloads = "Preloads";
inline constexpr const char* NimbraEarlyInit = "NimbraEarlyInit";
inline constexpr const char* NimbraLateInit = "NimbraLateInit";
inline constexpr const char* HardReloadInit = "HardReloadInit";
} // namespace InitializationTelemetryStepData

/// Reports how long each step of a start takes, in foreground time. None of these throws.
class InitializationTelemetry {
public:
    static void InitStarted();
    static void TrackStepSuccess(const std::string& stepName);
    /// An empty error is not sent.
    static void TrackStepFailure(const std::string& stepName, const std::string& error = {});
    static void TrackStep(const std::string& stepName, bool succeeded, const std::string& error = {});
    static void InitFinished();

    /// The same throughout the process, and new at each start.
    static std::string SessionId();
    static const std::string& ReloadId() { return _reloadId; }
    /// Until the first start of the process has finished.
    static bool IsFirstLoad() { return _isFirstLoad; }
    /// The first start ever on this device.
    static bool IsFirstSession() { return _isFirstSession; }

private:
    static void Report(const std::string& name, const std::string& status, const std::string& error);
    static void Send(const std::string& name, const std::string& status, const std::string& error);

    static inline std::string _reloadId;
    static inline int _index = 0;
    static inline double _lastMeasurement = 0;
    static inline bool _isFirstLoad = true;
    static inline bool _isFirstSession = false;
};

} // namespace pitfold
