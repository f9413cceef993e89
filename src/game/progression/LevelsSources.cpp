/*
 * Turns the text of a progression document into level packs, taken either from a remote value that
 * can change while the game runs or from the asset that ships with it. Both sources pass their
 * text through Expand and then Apply, and the held config is replaced as a whole or not at all.
 */
#include "game/progression/LevelsSources.h"

#include "core/Log.h"
#include "engine/assets/Assets.h"
#include "game/config/external/ConfigConstructor.h"
#include "game/config/tunables/DVR.h"

namespace pitfold {

constexpr const char* ShippedDocument = "ConfigDefaults/progression_config";

DocumentLevelsSource::DocumentLevelsSource() : _configConstructor(std::make_shared<ConfigConstructor>()) {}

Task<Json> DocumentLevelsSource::Expand(std::string configString) {
    co_return co_await _configConstructor->Run(Json::Parse(configString, "progression document"));
}

void DocumentLevelsSource::Apply(const Json& document) {
    if (document.IsNull()) return;
    auto config = FromJson<LevelPackConfig>(document, {.Source = "progression document"});
    // A pack whose own sources all failed comes as null.
    std::erase(config.CoreLevelPacks, nullptr);
    std::erase(config.EndlessLevelPacks, nullptr);
    // The check comes after the null packs are gone, so a list of nothing but nulls is refused
    // too. Throwing before the move below keeps the earlier config.
    if (config.CoreLevelPacks.empty()) throw JsonError("The progression document has no core pack.");
    _config = std::move(config);
}

Task<> DvrLevelsSource::Initialize() {
    DVR::ProgressionDataLive().ValueChanged.Subscribe(this, &DvrLevelsSource::OnProgressionDataChanged);
    OnProgressionDataChanged(DVR::ProgressionDataLive().Value());
    return _lastLoad;
}

void DvrLevelsSource::OnProgressionDataChanged(const std::string& configString) {
    _lastLoad = LoadConfig(configString);
}

Task<> DvrLevelsSource::LoadConfig(std::string configString) {
    co_await _lastLoad;
    Log::Info("Using progression config {}", configString);
    // A failure in either step ends in the log. The fallback below stands outside this block, so
    // its own failure reaches whoever awaits the task.
    try {
        Apply(co_await Expand(configString));
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // There is no game without levels, so a first document that is damaged gives way to the shipped one.
    if (CoreLevelPacks().empty()) Apply(co_await Expand(Assets::ReadBytes(ShippedDocument)));
}

Task<> LocalConfigLevelsSource::Initialize() {
    const Json document = co_await Expand(Assets::ReadBytes(ShippedDocument));
    try {
        Apply(document);
    } catch (const JsonError& error) {
        Log::Error("Failed to load levels config: {}", error.what());
    }
}

} // namespace pitfold
