#include "game/meta/daily/DailyRewardsNotificationProcessor.h"

#include "core/time/DateTime.h"
#include "game/meta/daily/DailyRewardsManager.h"
#include "game/meta/daily/DailyRewardsServices.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/daily/DailyRewardsTunables.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/schedule/IDayManager.h"

namespace pitfold {
namespace {

bool IsUnlocked() {
    const ABTestManager* tunables = DailyRewardsServices::Tunables().get();
    // The saved level as it stands: the reminder comes one level after the badge, which counts the level being played.
    const std::shared_ptr<PlayerState> player = PfdSaveGame::TryGet<PlayerState>();
    return tunables && player && DailyRewardsTunables::Enabled(*tunables) &&
           DailyRewardsTunables::LevelAppearance(*tunables) <= player->Level();
}

/// A clock set back before the day of the last claim has nothing to claim either.
bool IsTodayClaimed() {
    if (const DailyRewardsManager* manager = DailyRewardsServices::Manager()) return manager->IsTodayClaimed();
    // Without the manager, the day as saved: an older save counts it from this device's first launch.
    const int last = PfdSaveGame::Get<DailyRewardsState>().LastDayClaimed;
    if (last >= DailyRewardsState::CalendarDaysFrom) return last >= DailyRewardsManager::TodayOnTheCalendar();
    const IDayManager* days = DailyRewardsServices::Days();
    return days && last != DailyRewardsManager::InvalidDayClaimed && last >= days->TotalDays();
}

} // namespace

bool DailyRewardsNotificationProcessor::GenerateNotifications(std::vector<Notification>& notifications) {
    if (!IsUnlocked()) return false;
    const DateTime now = DailyRewardsServices::ServerLocalTime();
    const DateTime todayAtHour = now.Date().AddHours(ScheduleHour);
    if (!IsTodayClaimed() && now.Hour() <= ScheduleHour &&
        todayAtHour - now >= TimeSpan::FromHours(MinAllowedHoursDistance))
        notifications.emplace_back(PfdNotificationIDs::DailyRewardClaim, todayAtHour);
    else
        notifications.emplace_back(PfdNotificationIDs::DailyRewardClaim, todayAtHour.AddDays(1));
    return true;
}

} // namespace pitfold
