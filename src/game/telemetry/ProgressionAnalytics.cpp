/*
 * Sends attribution events when certain levels are completed. The first class compares the level
 * with fixed milestones and remembers the last one sent in the saved AnalyticsState. The second
 * looks for a token for exactly this level and keeps no record of what it sent.
 */
#include "game/telemetry/ProgressionAnalytics.h"

#include "engine/assets/Assets.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AnalyticsState.h"
#include "game/util/schedule/IDayManager.h"
#include "sdk/Nimbra.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

constexpr int DayOneMilestones[] = {10, 15, 20, 25, 30};
constexpr int LastLevelWithoutTokens = 700;

} // namespace

void D1ProgressionAnalytics::UpdateD1Progress(int levelCompleted) {
    const IDayManager* days = IDayManager::Instance();
    if (!days || days->ElapsedDaysSinceFirstLaunch() > 1) return;
    AnalyticsState& state = PfdSaveGame::Get<AnalyticsState>();
    for (int milestone : DayOneMilestones) {
        // With nothing sent before, level 20 sends 10, 15 and 20 in one call, and level 22 then
        // sends nothing. The milestones must stay in ascending order, because one listed after a
        // higher one would be taken as already sent.
        if (levelCompleted < milestone || state.LastLevelSentD1ProgressionEvent >= milestone) continue;
        Analytics::CustomEvent(BuildEventName(milestone));
        Nimbra::Analytics().TrackAttributionEvent(BuildEventName(milestone));
        state.LastLevelSentD1ProgressionEvent = milestone;
        PfdSaveGame::SetDirty<AnalyticsState>();
    }
}

std::string D1ProgressionAnalytics::BuildEventName(int levelCompleted) {
    return fmt::format("D1_Level{}", levelCompleted);
}

void LevelEventsAnalytics::TrySendLevelEvent(int levelCompleted) {
    // Returns before the token table is read, which otherwise happens anew on each call.
    if (levelCompleted <= LastLevelWithoutTokens) return;
    const std::map<int, std::string> tokens = GetLevelEventTokens();
    if (tokens.contains(levelCompleted)) Nimbra::Analytics().TrackAttributionEvent(tokens.at(levelCompleted));
}

std::map<int, std::string> LevelEventsAnalytics::GetLevelEventTokens() {
    const Json tables = Assets::ReadJson("config/level_event_tokens");
    return FromJson<std::map<int, std::string>>(tables[ApplicationInfo::RuntimePlatformName()]);
}

} // namespace pitfold
