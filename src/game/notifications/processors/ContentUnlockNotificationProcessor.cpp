/*
 * Turns the unlock dates of the core level packs into notifications that are still ahead. The
 * processor walks the packs of the progression service, has `UnlockMoment` read each date text,
 * and lets `IdOf` pick the message. Packs without a date, or with one that cannot be read, are
 * passed over.
 */
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/GameNotificationProcessors.h"
#include "game/progression/ProgressionService.h"

namespace pitfold {
namespace {

/// The hour that `PlannedUnlockTime` names.
constexpr double UnlockHourUtc = 17;

// Packs without a message of their own fall through to the general one, so a new pack works before
// it gets an entry here.
const char* IdOf(std::string_view packId) {
    if (packId == "christmas") return PfdNotificationIDs::NewContentUnlockedChristmas;
    if (packId == "candy") return PfdNotificationIDs::NewContentUnlockedCandy;
    if (packId == "winter") return PfdNotificationIDs::NewContentUnlockedWinter;
    return PfdNotificationIDs::NewContentUnlocked;
}

/// A month/day/year date, at the planned time of day in UTC.
std::optional<DateTime> UnlockMoment(std::string_view unlockDate) {
    // Without a space `find` gives `npos`, and the whole text is taken.
    const std::string_view day = unlockDate.substr(0, unlockDate.find(' '));
    const std::optional<DateTime> date = DateTime::TryParseExact(day, "MM/dd/yyyy");
    if (!date || day.size() != std::string_view("MM/dd/yyyy").size()) return std::nullopt;
    return DateTime(date->Ticks(), DateTimeKind::Utc).AddHours(UnlockHourUtc);
}

} // namespace

bool ContentUnlockNotificationProcessor::GenerateNotifications(std::vector<Notification>& notifications) {
    const std::shared_ptr<ProgressionService>& progression = ProgressionService::Instance();
    if (!progression) return false;
    const DateTime localNow = IPlayfabManager::GetSecuredLocalDateTime();
    for (const auto& pack : progression->CoreLevelPacks()) {
        if (!pack || pack->UnlockDate.empty()) continue;
        const std::optional<DateTime> unlock = UnlockMoment(pack->UnlockDate);
        // Both sides are in local time here, while the notification itself carries the UTC moment.
        if (!unlock || localNow > unlock->ToLocalTime()) continue;
        notifications.emplace_back(IdOf(pack->PackId), *unlock);
    }
    return !notifications.empty();
}

} // namespace pitfold
