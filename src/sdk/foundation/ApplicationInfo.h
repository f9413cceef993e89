#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pitfold {

enum class TargetRuntimePlatform { Android, IOs, Unsupported };

/// Facts about the application and the device. The services know phones only, so the desktop presents itself as one.
/// Safe on any thread.
class ApplicationInfo {
public:
    static bool IsEditor();
    static bool IsDevelopmentBuild();
    static std::string DataPath();
    static std::string PersistentDataPath();
    static std::string StreamingAssetsPath();
    static std::string TemporaryCachePath();
    static std::string EngineVersion();
    static std::string ApplicationVersion();
    static std::string ApplicationBuildNumber();
    static std::string ApplicationIdentifier();
    static std::string DeviceOs();
    static pitfold::TargetRuntimePlatform TargetRuntimePlatform();
    static std::string RuntimePlatformName();
    static std::string UserAgent();
    static std::string DeviceModel();
    static std::string DeviceUniqueIdentifier();
};

class SdkInfo {
public:
    static constexpr const char* CoreModuleId = "com.tarvogames.sdk-core";

    static std::optional<std::string> GetModuleVersionString(std::string_view moduleId);
};

} // namespace pitfold
