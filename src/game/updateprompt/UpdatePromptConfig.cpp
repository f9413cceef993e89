/*
 * Reads the remote text of the update prompt and turns it into a settings struct, logging the raw
 * text and the outcome. Callers get an empty optional for a missing, null or malformed
 * configuration and need not handle `JsonError` themselves.
 */
#include "game/updateprompt/UpdatePromptConfig.h"

#include "core/Log.h"
#include "core/data/Fields.h"
#include "game/gameflow/proxies/UpdatePromptProxy.h"

namespace pitfold {

void UpdatePromptConfig::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("requiredVersion", requiredVersion);
    fields("recommendedVersion", recommendedVersion);
    fields("intensity", intensity);
}

std::optional<UpdatePromptConfig> UpdatePromptConfigProvider::GetConfig() {
    const std::string text = UpdatePromptProxy::Config();
    Log::Info("[Update Prompt]: Raw ConfigJson: {}", text);
    if (text.empty()) {
        Log::Warning("[Update Prompt]: Config is null or empty.");
        return {};
    }
    try {
        // Reading into an optional lets a JSON `null` come out as no configuration instead of
        // counting as a parse error.
        const auto config = FromJson<std::optional<UpdatePromptConfig>>(Json::Parse(text));
        Log::Info("[Update Prompt]: Parsed UpdatePromptConfig{}", config ? "" : " returns null");
        return config;
    } catch (const JsonError& error) {
        Log::Error("[Update Prompt]: Failed to parse config JSON: {}", error.what());
        return {};
    }
}

} // namespace pitfold
