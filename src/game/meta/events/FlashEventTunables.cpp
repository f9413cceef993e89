#include "game/meta/events/FlashEventTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/meta/events/FlashEventConfig.h"

namespace pitfold::FlashEventTunables {

Observable<std::string>& Remote::BotSelectionCriteria() {
    return DVR::String("FLASH_EVENT_BOT_SELECTION_CRITERIA", "level");
}
Observable<std::string>& Remote::BotSelectionPlayerSkill() {
    return DVR::String("FLASH_EVENT_BOT_SELECTION_PLAYER_SKILL", "master");
}
Observable<std::string>& Remote::Config() {
    return DVR::Document("FLASH_EVENT_CONFIG_2");
}

namespace {

/// Replaces `config`, or logs why it cannot and leaves it alone.
void Read(const std::string& text, FlashEventConfig& config) {
    try {
        const Json json = Json::Parse(text);
        if (json.IsNull()) throw JsonError("the value is null");
        config = FromJson<FlashEventConfig>(json);
    } catch (const std::exception& error) {
        Log::Error("Error deserializing FlashEventConfig: {}", error.what());
    }
}

/// Read again only when its text changes, so that a broken one is said once. A text that cannot be read leaves the
/// last one that could: the duels go on as they were rather than vanish for every player.
const FlashEventConfig& RemoteConfig() {
    static std::optional<std::string> readText;
    static FlashEventConfig read;
    const std::string& text = Remote::Config().Value();
    if (readText != text) {
        readText = text;
        if (text.empty())
            read = {};
        else
            Read(text, read);
    }
    return read;
}

} // namespace

FlashEventConfig Config(const ABTestManager& tunables) {
    FlashEventConfig config = RemoteConfig();
    if (ABTestManager::IsEditorEnvironment() && !tunables.LocalParameters->flash_event_config.empty())
        Read(tunables.LocalParameters->flash_event_config, config);
    if (FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::FlashEvent)) config.Enabled = false;
    // A duel of no time, or less, is lost the moment it starts, and the next one with it: the player would meet one
    // lost duel after another and never reach a level. Nor does one outlast the week it is played in.
    config.BattleDuration = std::clamp(config.BattleDuration, 1, 7 * 24 * 60);
    return config;
}

std::string BotSelectionCriteria(const ABTestManager& tunables) {
    return tunables::Select(tunables.LocalParameters->flash_event_bot_selection_criteria,
                            Remote::BotSelectionCriteria());
}

std::string BotSelectionPlayerSkill(const ABTestManager& tunables) {
    return tunables::Select(tunables.LocalParameters->flash_event_bot_selection_player_skill,
                            Remote::BotSelectionPlayerSkill());
}

} // namespace pitfold::FlashEventTunables
