/*
 * Lists the fields of the progression document and its packs, and turns a pack's unlock text into
 * a UTC date.
 */
#include "game/progression/LevelPackData.h"

#include "core/Log.h"
#include "core/time/DateTime.h"

namespace pitfold {

void LevelPackData::Describe(Fields& fields) {
    fields("PackId", PackId);
    fields("UnlockLevel", UnlockLevel);
    fields("UnlockDate", UnlockDate);
    fields("Icon", Icon);
    fields("LevelDatas", LevelDatas);
}

DateTime LevelPackData::ReleaseDate() const {
    // A pack without a date is normal and returns quietly, whereas an unreadable date is logged.
    // Both give the minimum date, so a comparison with the current time finds them long past.
    if (UnlockDate.empty()) return DateTime::MinValue();
    const std::optional<DateTime> date = DateTime::TryParseUtc(UnlockDate);
    if (!date) Log::Error("Could not parse unlock data for pack {}: '{}'", PackId, UnlockDate);
    return date.value_or(DateTime::MinValue());
}

void LevelPackConfig::Describe(Fields& fields) {
    fields("ConfigName", ConfigName);
    fields("CoreLevelPacks", CoreLevelPacks);
    fields("EndlessLevelPacks", EndlessLevelPacks);
}

} // namespace pitfold
