/*
 * Works out figures about running events: bot scores at fixed ranks, and the hours since an
 * event's end or since a weekly start. The two weekly gaps share one hour count and differ only in
 * the minutes; nothing is stored between calls.
 */
#include "game/meta/shared/LiveOpsHelpers.h"

#include "core/text/NumberFormat.h"
#include "core/time/Clock.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/meta/shared/FeatureServices.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

int WholeHoursSince(int dayOfWeekStart, int hourStart, DateTime now) {
    const int today = int(now.DayOfWeek());
    // A weekday number below the start's belongs to the following week, hence the 7: from day 5 at
    // 10:00 to day 1 at 08:00 is 8 - 5 = 3 days, so 72 + 8 - 10 = 70 hours.
    const int days = (today < dayOfWeekStart ? today + 7 : today) - dayOfWeekStart;
    return days * 24 + now.Hour() - hourStart;
}

bool HasStarTournament() {
    const auto& features = FeatureServices::Features();
    if (!features) return false;
    return std::ranges::any_of(features->LegacyFeatures(), [](const auto& feature) {
        return std::get<LegacyFeatureId>(feature->Id()) == LegacyFeatureId::StarTournament;
    });
}

} // namespace

std::vector<int> BotAnalyticsHelper::GetBotsPoints(int playerRankIndex, const std::vector<int>& botScores) {
    std::vector<int> points;
    if (botScores.empty()) return points;
    for (int rank : WantedRanks) {
        const int index = rank - 1;
        points.push_back(index != playerRankIndex && index < std::ssize(botScores) ? botScores[index] : 0);
    }
    return points;
}

float HoursGapHelper::GetHoursSinceLastEventEndTime(std::optional<DateTime> previousEndTime) {
    if (!previousEndTime || !HasStarTournament()) return -1;
    return float(NumberFormat::Round((FeatureServices::Clock()->UtcNow() - *previousEndTime).TotalHours(), 2));
}

float HoursGapHelper::GetHoursGap(int dayOfWeekStart, int hourStart) {
    return float(WholeHoursSince(dayOfWeekStart, hourStart, Clock::UtcNow()));
}

float HoursGapHelper::GetHoursAndMinutesGap(int dayOfWeekStart, int hourStart) {
    // One reading gives both the hours and the minutes, so the two cannot straddle a change of
    // hour.
    const DateTime now = Clock::UtcNow();
    return float(NumberFormat::Round(WholeHoursSince(dayOfWeekStart, hourStart, now) + now.Minute() / 60.0, 2));
}

} // namespace pitfold
