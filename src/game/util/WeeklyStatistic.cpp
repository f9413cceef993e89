/*
 * Sets a weekly count together with the moment at which it lapses.
 */
#include "game/util/WeeklyStatistic.h"

namespace pitfold {
namespace {

DateTime GetNextMonday8Am(DateTime now) {
    // Sunday is 0 here, so it gives 8 % 7 = 1 day, Monday 0 and Tuesday 6.
    const int daysToMonday = (8 - int(now.DayOfWeek())) % 7;
    const DateTime reset = now.Date().AddDays(daysToMonday).AddHours(8);
    return now <= reset ? reset : reset.AddDays(7);
}

} // namespace

void WeeklyStatistic::Describe(Fields& fields) {
    fields("Value", Value);
    fields("ResetTime", ResetTime);
}

void WeeklyStatistic::SetValue(int value, DateTime currentTime) {
    Value = value;
    ResetTime = GetNextMonday8Am(currentTime);
}

} // namespace pitfold
