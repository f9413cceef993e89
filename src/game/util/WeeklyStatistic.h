#pragma once

#include "core/data/Fields.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// A count that starts again every Monday at 08:00.
struct WeeklyStatistic {
    int Value = 0;
    DateTime ResetTime;

    int GetValue(DateTime currentTime) const { return currentTime >= ResetTime ? 0 : Value; }
    void IncrementValue(DateTime currentTime) { SetValue(GetValue(currentTime) + 1, currentTime); }
    void SetValue(int value, DateTime currentTime);

    void Describe(Fields& fields);
};

} // namespace pitfold
