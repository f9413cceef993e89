#include "game/levelplay/superhole/SbhConfigProvider.h"

#include "game/levelplay/superhole/SBHProxy.h"

namespace pitfold {
namespace {

void LogError(std::string_view text) {
    Log::Error("[Season Pass]: {}", text);
}

} // namespace

std::optional<SuperBlackHoleConfigObject> SbhConfigProvider::GetConfigObject() {
    return ConfigProcessor::GetConfig(SBHProxy::ConfigString());
}

std::optional<SuperBlackHoleConfigObject> SbhConfigProvider::ConfigProcessor::GetConfig(std::string_view data) {
    try {
        if (IsValid(data)) return DeserializeConfig(data);
    } catch (const std::exception& error) {
        LogError(fmt::format("ConfigProcessor: Unexpected error while processing configuration: {}", error.what()));
    }
    return std::nullopt;
}

bool SbhConfigProvider::ConfigProcessor::IsValid(std::string_view data) {
    if (data.empty()) LogError("ConfigProcessor Data is not valid, check serialization of config");
    return !data.empty();
}

SuperBlackHoleConfigObject SbhConfigProvider::ConfigProcessor::DeserializeConfig(std::string_view data) {
    try {
        return FromJson<SuperBlackHoleConfigObject>(Json::Parse(data));
    } catch (const JsonError& error) {
        LogError(fmt::format("ConfigProcessor: Failed to deserialize rules JSON: {}", error.what()));
        return {};
    }
}

} // namespace pitfold
