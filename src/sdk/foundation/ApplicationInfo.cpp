/*
 * Answers from the `Environment` and `Device` of this run, or with fixed Android values where the
 * platform is asked for. The engine, the application and the SDK's one module share a single
 * version, that of the `Environment`.
 */
#include "sdk/foundation/ApplicationInfo.h"

#include "core/Environment.h"
#include "core/text/Version.h"
#include "platform/device/Device.h"

namespace pitfold {

bool ApplicationInfo::IsEditor() {
    return Environment::Current().IsEditor();
}
bool ApplicationInfo::IsDevelopmentBuild() {
    return Environment::Current().IsDevelopment();
}
std::string ApplicationInfo::DataPath() {
    return Environment::ShareFolder();
}
std::string ApplicationInfo::PersistentDataPath() {
    return Environment::Current().DataFolder;
}
std::string ApplicationInfo::StreamingAssetsPath() {
    return Environment::ShareFolder() / "generated";
}
std::string ApplicationInfo::TemporaryCachePath() {
    return Environment::Current().CacheFolder;
}
std::string ApplicationInfo::EngineVersion() {
    return Environment::Version();
}
std::string ApplicationInfo::ApplicationVersion() {
    return Environment::Version();
}

// Puts the version into one run of digits, with two places each for the minor and build numbers:
// 1.2.3 gives "10203". The places line up only while both stay below 100.
std::string ApplicationInfo::ApplicationBuildNumber() {
    const Version version = Version::Parse(Environment::Version());
    return fmt::format("{}{:02}{:02}", version.Major, version.Minor, version.Build);
}

std::string ApplicationInfo::ApplicationIdentifier() {
    return "com.tarvogames.pitfold";
}
std::string ApplicationInfo::DeviceOs() {
    return Device::OperatingSystem();
}
TargetRuntimePlatform ApplicationInfo::TargetRuntimePlatform() {
    // The method has the enum's name, but before `::` only types and namespaces are looked up, so
    // this finds the enum.
    return TargetRuntimePlatform::Android;
}
std::string ApplicationInfo::RuntimePlatformName() {
    return "android";
}
std::string ApplicationInfo::UserAgent() {
    return "ANDROID";
}
std::string ApplicationInfo::DeviceModel() {
    return Device::Model();
}
std::string ApplicationInfo::DeviceUniqueIdentifier() {
    return Device::UniqueId();
}

std::optional<std::string> SdkInfo::GetModuleVersionString(std::string_view moduleId) {
    // The SDK is built with the game, and has one module.
    if (moduleId != CoreModuleId) return {};
    return Environment::Version();
}

} // namespace pitfold
