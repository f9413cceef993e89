/*
 * Hands each saved value to `Fields` under its name; the two about notifications are marked
 * `LocalOnly`, while the four about rating and feedback carry no mark.
 */
#include "game/save/states/SystemsState.h"

namespace pitfold {

void SystemsState::Describe(Fields& fields) {
    fields("NotificationsUserPreference", NotificationsUserPreference, Mark::LocalOnly);
    fields("IsNotificationsUserPreferenceSetOnce", IsNotificationsUserPreferenceSetOnce, Mark::LocalOnly);
    fields("HasPlayerRated", HasPlayerRated);
    fields("HasPlayerGivenFeedback", HasPlayerGivenFeedback);
    fields("RateUsPopupShownTimesCount", RateUsPopupShownTimesCount);
    fields("FirstTimeRateLaterSelectedDay", FirstTimeRateLaterSelectedDay);
}

} // namespace pitfold
