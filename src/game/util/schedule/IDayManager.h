#pragma once

namespace pitfold {

/// The count of the local calendar days since the first launch, for a file that needs nothing more of the component
/// that keeps it. `DayManager` is the one that answers.
class IDayManager {
public:
    virtual ~IDayManager() = default;

    /// The running counter; null when no loaded scene has one.
    static IDayManager* Instance();

    virtual int ElapsedDaysSinceFirstLaunch() const = 0;
    /// These three count from 1.
    int TotalDays() const { return ElapsedDaysSinceFirstLaunch() + 1; }
    int CurrentWeek() const { return ElapsedDaysSinceFirstLaunch() / 7 + 1; }
    int CurrentDay() const { return ElapsedDaysSinceFirstLaunch() % 7 + 1; }
};

} // namespace pitfold
